// The tags that Wrap in tag puts around the selection, from what the user typed: "a href=x"
// gives "<a href=x>" and "</a>" (the name alone in the end tag).
#pragma once

#include <QString>
#include <optional>

namespace velbrook::typing {

struct WrapTags {
    QString open;
    QString close; // empty for a void element
};

// None when the text names no element.
std::optional<WrapTags> wrapTagsFor(const QString &typed);

} // namespace velbrook::typing
