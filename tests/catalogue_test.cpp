// The catalogue of texts: each text exists in both languages, the English
// one in ASCII, with the same arguments, and say() fills them in order.
#include "catalogue/catalogue.h"

#include <ruzoduvuz/messages.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::size_t placeholders(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + 2))
        ++n;
    return n;
}

bool ends_with_line_end(const std::string& text)
{
    return !text.empty() && text.back() == '\n';
}

TEST(Catalogue, EveryTextIsGivenInEnglishAsciiWithTheFrenchArguments)
{
    ASSERT_GT(ruzoduvuz::text_count(), 0u);
    for (std::size_t k = 0; k < ruzoduvuz::text_count(); ++k) {
        const auto id = static_cast<ruzoduvuz::msg>(k);
        const std::string french = ruzoduvuz::text_of(id, message_language::french);
        const std::string english = ruzoduvuz::text_of(id, message_language::english);
        SCOPED_TRACE(french);
        EXPECT_NE(english, french);
        for (unsigned char c : english)
            EXPECT_TRUE(c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f)) << int(c);
        EXPECT_EQ(placeholders(english), placeholders(french));
        EXPECT_EQ(ends_with_line_end(english), ends_with_line_end(french));
    }
}

TEST(Catalogue, SayFillsThePlaceholdersInOrderInTheChosenLanguage)
{
    std::ostringstream french;
    ruzoduvuz::say(french, ruzoduvuz::msg::line_reason, 12, "raison");
    EXPECT_EQ(french.str(), "Ligne 12 : raison.\n");

    set_message_language(message_language::english);
    EXPECT_EQ(current_message_language(), message_language::english);
    EXPECT_EQ(ruzoduvuz::phrase(ruzoduvuz::msg::line_reason, '?', "reason"), "Line ?: reason.\n");
    set_message_language(message_language::french);
    EXPECT_EQ(current_message_language(), message_language::french);
}

}  // namespace
