// The help file's reader: topics, titles, comments and bodies, the links and their HTML, the
// keyword table's folding of A..Z only.

#include "help/HelpFile.h"

#include <gtest/gtest.h>

using namespace ferrule;

namespace {

TEST(HelpFile, TopicsTitlesCommentsAndBodies) {
    const auto topics = ParseHelpText("ignored\n#topic A 3\n#title First\n#-- comment\nbody [[B]]\n"
                                      "#title not a second title\n#topic B\r\nsecond [[A|back]] [[ C ]]\r\n#topic\n");
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].names, (std::vector<std::string>{"A", "3"}));
    EXPECT_EQ(topics[0].title, "First");
    EXPECT_EQ(topics[0].body, "body [[B]]\n#title not a second title\n");
    EXPECT_EQ(topics[1].names, (std::vector<std::string>{"B"}));
    EXPECT_EQ(topics[1].title, "");
    EXPECT_EQ(topics[1].body, "second [[A|back]] [[ C ]]\n"); // CR LF ends a line as LF does
    EXPECT_TRUE(topics[2].names.empty());
    EXPECT_EQ(topics[2].body, "\n"); // the empty piece after the last line break
    EXPECT_TRUE(ParseHelpText("no topic at all\n#title T\n").empty());
}

TEST(HelpFile, LinksNeedATargetAndBothClosingBrackets) {
    struct Case {
        const char* body;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"[[A]] and [[ B |text]]", {"A", "B"}},
        {"[[A|]]", {"A"}},        // an empty text is still a link
        {"[[]] [[|x]] [[A]", {}}, // no target, or one bracket short
        {"[[A|x] y]]", {}},       // a text ends at the first ']'
        {"[[[A]]", {"[A"}},       // a '[' may begin the target
        {"[[A\nB]]", {"A\nB"}},   // line breaks are no bar or bracket
        {"x [[A [[B]]", {"A [[B"}},
    };
    for (const auto& c : cases) EXPECT_EQ(HelpLinks(c.body), c.links) << c.body;
}

TEST(HelpFile, FindAndKeywordsFoldOnlyAsciiLetters) {
    const auto topics = ParseHelpText("#topic MOV 3\n#title Move\n#topic Contents001\n");
    ASSERT_NE(FindHelpTopic(topics, "mov"), nullptr);
    EXPECT_EQ(FindHelpTopic(topics, "mov")->title, "Move");
    EXPECT_EQ(FindHelpTopic(topics, "CONTENTS001"), &topics[1]);
    EXPECT_EQ(FindHelpTopic(topics, "MO"), nullptr);
    EXPECT_EQ(KeywordTopicOf("ret"), "CALL");
    EXPECT_EQ(KeywordTopicOf("Ram"), "RAMADDRESS");
    EXPECT_EQ(KeywordTopicOf("\xC5\xBFhl"), "Default"); // a long s is no S
    EXPECT_EQ(KeywordTopicOf("MOV "), "Default");
    EXPECT_FALSE(SameIgnoringAsciiCase("[", "{"));
    EXPECT_FALSE(SameIgnoringAsciiCase("@", "`"));
}

TEST(HelpFile, TopicHtmlNamesLinksByTitleAndEscapes) {
    const auto topics = ParseHelpText("#topic A\n#title Fish & <Chips>\nsee [[b]], [[ A ]], [[C|\"here\"]] <i>x</i>\n"
                                      "#topic B\n");
    EXPECT_EQ(HelpTopicHtml(topics, topics[0]),
              "<html><body><h1>Fish &amp; &lt;Chips&gt;</h1>see <a href=\"topic:b\">b</a>, "
              "<a href=\"topic:A\">Fish &amp; &lt;Chips&gt;</a>, <a href=\"topic:C\">&quot;here&quot;</a> "
              "<i>x</i>\n</body></html>");
    EXPECT_EQ(HelpTopicHtml(topics, topics[1]), "<html><body>\n</body></html>"); // the last line's break
}

} // namespace
