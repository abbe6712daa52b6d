#pragma once
// The help file's text, read without Qt, so that the workbench's viewer and the web edition show the
// same topics: the topics, their links, the keyword table of context help, and a topic's HTML.
//
// The help file is UTF-8 text made of topics. A line "#topic NAME [NAME...]" begins a topic that
// answers to each of the names (context strings such as "MOV" or topic numbers such as "3",
// compared without regard to the case of A..Z); an optional "#title TEXT" line gives its heading;
// lines beginning with "#--" are comments; everything else is the topic's body, in the HTML that
// Qt's rich text understands. In a body, [[NAME]] links to the topic NAME under its title and
// [[NAME|text]] under the given text. Lines before the first topic are ignored.

#include <string>
#include <string_view>
#include <vector>

namespace ferrule {

struct HelpTopic {
    std::vector<std::string> names;
    std::string title;
    std::string body;
};

std::vector<HelpTopic> ParseHelpText(std::string_view text);

// The targets of the [[...]] links of a topic body, in order, trimmed.
std::vector<std::string> HelpLinks(std::string_view body);

// Equal when every character is the same, the letters A..Z and a..z counting as the same letter;
// no other character is folded.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// The first topic that answers to the name; nullptr when none does.
const HelpTopic* FindHelpTopic(const std::vector<HelpTopic>& topics, std::string_view name);

// The topic of a selected source text (already trimmed), by the keyword table; "Default" when none.
std::string_view KeywordTopicOf(std::string_view trimmed);

// The text with &, <, > and " written as HTML entities.
std::string HtmlEscaped(std::string_view text);

// A whole HTML page of the topic: its title as the heading, then the body with each [[NAME]] or
// [[NAME|text]] made an anchor to "topic:NAME" (a [[NAME]] link named by the target's title).
std::string HelpTopicHtml(const std::vector<HelpTopic>& topics, const HelpTopic& topic);

} // namespace ferrule
