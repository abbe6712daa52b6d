// Checks the layer table's path globs against a table of paths that must and
// must not match. Prints each wrong answer and exits 1 if there is any.

#include "Glob.h"

#include <iostream>
#include <iterator>

namespace {

struct Case {
    const char* pattern;
    const char* path;
    bool matches;
};

const Case cases[] = {
    // "**" spans any number of folders, none included.
    {"machine/**", "machine/Machine.h", true},
    {"machine/**", "machine/tests/deep/CpuFixture.h", true},
    {"machine/**", "machinery/Machine.h", false},
    {"**/tests/*.cpp", "tests/A.cpp", true},
    {"**/tests/*.cpp", "devices/maze/tests/A.cpp", true},
    {"**/tests/*.cpp", "devices/tests/sub/A.cpp", false},
    {"a/**/b.h", "a/b.h", true},
    {"a/**/b.h", "a/x/y/b.h", true},
    {"a/**/b.h", "a/x/c.h", false},
    {"**", "app/main.cpp", true},
    // '*' stays within one folder name.
    {"devices/*/*Model.h", "devices/maze/MazeModel.h", true},
    {"devices/*/*Model.h", "devices/MazeModel.h", false},
    {"devices/*/*Model.h", "devices/maze/sub/MazeModel.h", false},
    {"devices/*/*Model.h", "devices/maze/MazeModelView.h", false},
    {"devices/*/*Model.h", "devices/maze/Model.h", true},
    {"devices/*", "devices/maze/Maze.h", false},
    // '*' gives back characters when a later part of the name needs them.
    {"a*b*c.h", "axxbyyc.h", true},
    {"a*b*c.h", "abc.h", true},
    {"a*b*c.h", "abcbc.h", true},
    {"a*b*c.h", "axxbyy.h", false},
    {"*Tests.cpp", "KeyboardWindowTests.cpp", true},
    {"*Tests.cpp", "Tests.cpp.orig", false},
    // '?' is exactly one character.
    {"Q?", "Qt", true},
    {"Q?", "Q", false},
    {"Q?", "Qtx", false},
    // Literal names must match whole.
    {"workbench/Settings.h", "workbench/Settings.h", true},
    {"workbench/Settings.h", "workbench/Settings.hpp", false},
    {"workbench/Settings.h", "workbench/tests/Settings.h", false},
    {"*.moc", "WorkbenchTests.moc", true},
    {"*.moc", "tests/WorkbenchTests.moc", false},
};

} // namespace

int main() {
    int wrong = 0;
    for (const Case& c : cases) {
        if (layer_check::globMatch(c.pattern, c.path) != c.matches) {
            std::cout << "glob " << c.pattern << (c.matches ? " should match " : " should not match ") << c.path
                      << '\n';
            ++wrong;
        }
    }
    const int total = static_cast<int>(std::size(cases));
    std::cout << total - wrong << " of " << total << " glob cases right\n";
    return wrong == 0 ? 0 : 1;
}
