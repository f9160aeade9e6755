// How an export's HTML fields become what the learner types.
#include "authoring/html_text.h"

#include <gtest/gtest.h>

namespace ardevo {
namespace {

TEST(HtmlTextTest, TagsBreaksReferencesAndBlanks) {
    const std::pair<std::string, std::string> cases[] = {
        {"la <b>maison</b>", "la maison"},
        {"le chat<br>le chien<br />la souris", "le chat le chien la souris"},
        {"<div>una</div><div>parola</div>", "una parola"},
        {"  deux \n\t blancs&nbsp;&nbsp;ici  ", "deux blancs ici"},
        {"pain &amp; beurre &lt;3 &quot;ok&quot; &#233;t&#xE9; &eacute;",
         "pain & beurre <3 \"ok\" été é"},
        {"a < b et c<5", "a < b et c<5"},  // a '<' that opens no tag
        {"&unknown; &#0; &#xD800; &#12", "&unknown; &#0; &#xD800; &#12"},  // no references
        {"un&#10;deux&#x9;&#32;trois", "un deux trois"},
        {"<span style=\"color: red\">rouge</span>", "rouge"},
        {"ouvert <b", "ouvert <b"},  // a tag never closed is text
        {"a <b\t\tc  <i\nd", "a <b c <i d"},
        {"", ""},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(HtmlToText(html), text) << html;
}

}  // namespace
}  // namespace ardevo
