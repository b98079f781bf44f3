#include "check/image_size_fix.h"

#include "check/address.h"
#include "check/markup_scan.h"
#include "check/regular_file.h"

#include <QFileInfo>
#include <optional>

namespace velbrook {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where attributes added to a tag go: before ">", or "/>" when the slash closes the tag rather
// than ending an unquoted value, and before the spaces that stand there.
qsizetype closingOf(QByteArrayView page, const ScannedTag &tag)
{
    qsizetype at = tag.end - 1;
    const bool slashInValue = !tag.attributes.isEmpty() && tag.attributes.last().hasValue
        && tag.attributes.last().valueOffset + tag.attributes.last().value.size() == at;
    if (at > tag.offset && page[at - 1] == '/' && !slashInValue)
        --at;
    while (at > tag.offset && isSpace(page[at - 1]))
        --at;
    return at;
}

// The folder relative addresses start from: the page's, or its base element's (none for a base
// outside the computer).
std::optional<QString> addressFolder(const std::optional<QString> &base, const QString &pagePath)
{
    const QString folder = pagePath.isEmpty() ? QString() : QFileInfo(pagePath).absolutePath();
    if (!base)
        return folder;
    const QString written = base->trimmed();
    const Address address = resolveAddress(written, folder);
    if (address.kind == Address::Kind::Outside)
        return std::nullopt;
    if (address.kind != Address::Kind::Local || address.path.isEmpty())
        return folder;
    return written.endsWith(QLatin1Char('/')) ? address.path : QFileInfo(address.path).path();
}

} // namespace

ImageSizeFix imageSizeFix(QByteArrayView page, qsizetype tagOffset, const QString &pagePath)
{
    std::optional<ScannedTag> image;
    std::optional<QString> base;
    MarkupScanner scanner;
    scanner.startTag = [&](const ScannedTag &tag) {
        if (tag.name == "base" && !base) {
            if (const ScannedAttribute *href = tag.attribute("href"); href && href->hasValue)
                base = decodeAttributeValue(href->value);
        } else if (tag.name == "img" && tag.offset == tagOffset) {
            image = tag;
        }
    };
    scanner.scan(page);

    ImageSizeFix fix;
    // A tag with no ">" yet, or that has a size already, is left alone.
    if (!image || image->end <= image->offset || page[image->end - 1] != '>' || image->attribute("width")
        || image->attribute("height"))
        return fix;
    fix.found = true;
    const ScannedAttribute *src = image->attribute("src");
    if (!src || !src->hasValue)
        return fix;
    fix.source = decodeAttributeValue(src->value);
    const std::optional<QString> folder = addressFolder(base, pagePath);
    if (!folder)
        return fix;
    const Address address = resolveAddress(fix.source.trimmed(), *folder);
    if (address.kind != Address::Kind::Local || address.path.isEmpty())
        return fix;
    const QSize size = pictureSize(address.path);
    if (!size.isValid())
        return fix;
    fix.at = closingOf(page, *image);
    // A tag closed with "/>" is written as XML, where every value is quoted.
    qsizetype after = fix.at;
    while (after < image->end && isSpace(page[after]))
        ++after;
    const bool xml = page[after] == '/';
    fix.attributes = (xml ? QStringLiteral(" width=\"%1\" height=\"%2\"") : QStringLiteral(" width=%1 height=%2"))
                         .arg(size.width())
                         .arg(size.height());
    return fix;
}

} // namespace velbrook
