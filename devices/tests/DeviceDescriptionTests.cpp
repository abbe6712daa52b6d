// The devices in words: what a screen reader reads of each device window.

#include <gtest/gtest.h>

#include "devices/heater/HeaterDescription.h"
#include "devices/maze/MazeDescription.h"
#include "devices/seven_segment/SevenSegmentDescription.h"
#include "devices/stepper/StepperDescription.h"
#include "devices/traffic_lights/TrafficLightsDescription.h"

namespace ferrule {
namespace {

// Checks that the words keep red, yellow, green order within a set, join several lamps with "and",
// and say "off" for a set with none lit.
TEST(DeviceDescription, TrafficLightsNameEachSetsLitLamps) {
    TrafficLightsModel model;
    EXPECT_EQ(describe(model), "Left lights: off. Right lights: off.");
    const struct {
        uint8_t byte;
        const char* text;
    } cases[] = {
        {0x84, "Left lights: red. Right lights: green."},
        {0x30, "Left lights: green. Right lights: red."},
        {0xC8, "Left lights: red and yellow. Right lights: yellow."},
        {0xFF, "Left lights: red and yellow and green. Right lights: red and yellow and green."},
        {0x03, "Left lights: off. Right lights: off."}, // bits 1 and 0 drive no lamp
    };
    // One model serves all the cases, so a lamp left over from the byte before would show up in
    // the text.
    for (const auto& c : cases) {
        model.write(c.byte);
        EXPECT_EQ(describe(model), c.text) << int(c.byte);
    }
}

// Covers the three forms of the text: a digit, a list of segments, and blank.
TEST(DeviceDescription, SevenSegmentReadsDigitsOrLitSegments) {
    SevenSegmentModel model;
    EXPECT_EQ(describe(model), "Left display is blank, right display is blank");
    model.write(0x9E); // 3 on the left
    model.write(0x8B); // 7 on the right (bit 0 selects it)
    EXPECT_EQ(describe(model), "Left display shows 3, right display shows 7");
    // Bit 0 is clear, so this replaces the 3 on the left and must leave the 7 on the right alone.
    model.write(0x90); // a and d: no digit
    EXPECT_EQ(describe(model), "Left display shows segments a and d, right display shows 7");
    const char* digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Bits 7 to 1 are the segments a, f, e, d, c, g and b. 0xFA therefore lights all but g, a 0,
    // and 0x0A lights c and b, a 1.
    const uint8_t patterns[10] = {0xFA, 0x0A, 0xB6, 0x9E, 0x4E, 0xDC, 0xFC, 0x8A, 0xFE, 0xDE};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(describeSegments(patterns[d]), digits[d]);
    EXPECT_EQ(describeSegments(0x04), "segment g");
    // The bits from the top are a, g and b, but the text lists the segments by letter.
    EXPECT_EQ(describeSegments(0x86), "segments a, b and g");
    // The select bit by itself lights nothing.
    EXPECT_EQ(describeSegments(0x01), "blank");
}

// The temperatures are set directly, so no ticks are needed. 19.4 and 22.6 show that the text
// rounds to the nearest degree rather than cutting off.
TEST(DeviceDescription, HeaterSaysSwitchTemperatureAndThermostat) {
    HeaterModel model;
    model.temperature = 19.4;
    EXPECT_EQ(describe(model), "Heater off. Temperature 19 degrees, thermostat 22 degrees.");
    model.write(0x80);
    model.temperature = 22.6;
    EXPECT_EQ(describe(model), "Heater on. Temperature 23 degrees, thermostat 22 degrees.");
}

TEST(DeviceDescription, SnakeAndStepperTellTheirPlaces) {
    MazeModel maze;
    EXPECT_EQ(describe(maze), "Snake head at x 20, y 20.");
    // Bit 6 means down and the low four bits are the distance, here 4.
    maze.write(0x44); // four pixels down
    EXPECT_EQ(describe(maze), "Snake head at x 20, y 24.");

    StepperModel stepper;
    EXPECT_EQ(describe(stepper), "Rotor at position 1 of 8, coils 0001.");
    ASSERT_TRUE(stepper.write(0x03));
    EXPECT_EQ(describe(stepper), "Rotor at position 2 of 8, coils 0011.");
    // The rotor goes from 3 by way of 2 to 6, the third and fourth places of the half-step order.
    // The asserts stop the test if a pattern is refused, as the position below would then mean
    // nothing.
    ASSERT_TRUE(stepper.write(0x02));
    ASSERT_TRUE(stepper.write(0x06));
    EXPECT_EQ(describe(stepper), "Rotor at position 4 of 8, coils 0110.");
}

} // namespace
} // namespace ferrule
