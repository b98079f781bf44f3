/*
 * Turns a tab-separated table into lists of entries and answers lookups by name. The letter that
 * starts a line tells what it describes, and the lines for attributes and values belong to the
 * last element, property or value set above them, so line order matters. Name lookups go through
 * hashes of list positions filled during parsing, so the public lists must not be reordered
 * afterwards. An attribute names its value set, which is looked up only when asked for, so sets
 * may come after the attributes that use them.
 */
#include "typing/web_data.h"

#include <QFile>

namespace velbrook::typing {

const WebData &WebData::builtIn()
{
    // When the resource cannot be opened, the empty data is kept for the rest of the run and
    // lookups find nothing.
    static const WebData data = [] {
        QFile file(QStringLiteral(":/web-data/web-data.txt"));
        return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : WebData();
    }();
    return data;
}

WebData WebData::parse(const QByteArray &table)
{
    // The table is read beside the first key the user presses: it is cut up in place, with one
    // string made per field kept and none per line or per field skipped.
    WebData data;
    // Points into a list or hash that may move its items as it grows; each line that adds to one
    // of those sets it anew.
    QList<WebEntry> *children = nullptr; // where "A", "s" and "p" lines go
    const QByteArrayView all(table);
    for (qsizetype begin = 0; begin < all.size();) {
        qsizetype end = all.indexOf('\n', begin);
        if (end < 0)
            end = all.size();
        const QByteArrayView line = all.sliced(begin, end - begin);
        begin = end + 1;
        if (line.isEmpty() || line.front() == '#')
            continue;
        // Fields missing at the end of a line stay empty, and text after a fifth tab is dropped:
        // "E", "a", "", "Link" fills f[0] to f[3].
        QByteArrayView f[5];
        qsizetype fields = 0;
        for (qsizetype from = 0; fields < 5;) {
            const qsizetype tab = line.indexOf('\t', from);
            f[fields++] = line.sliced(from, (tab < 0 ? line.size() : tab) - from);
            if (tab < 0)
                break;
            from = tab + 1;
        }
        const auto text = [&f](qsizetype n) { return QString::fromUtf8(f[n]); };
        WebEntry e;
        e.name = text(1);
        e.obsolete = f[2].contains('o');
        const char kind = f[0].isEmpty() ? 0 : f[0].front();
        switch (kind) {
        case 'E':
            e.description = text(3);
            // The size before the append is the new entry's position; the name is read before the
            // move empties it.
            data.m_elementIndex.insert(e.name, data.elements.size());
            data.elements.append(std::move(e));
            children = &data.elements.last().children;
            break;
        case 'A':
        case 'G':
            e.valueSet = text(3);
            e.description = text(4);
            if (kind == 'G')
                data.globalAttributes.append(std::move(e));
            else if (children)
                children->append(std::move(e));
            break;
        case 'S':
            children = &data.valueSets[e.name];
            break;
        case 'P':
            e.description = text(3);
            data.m_propertyIndex.insert(e.name, data.properties.size());
            data.properties.append(std::move(e));
            children = &data.properties.last().children;
            break;
        case 's':
        case 'p':
            e.description = text(3);
            if (children)
                children->append(std::move(e));
            break;
        default:
            break;
        }
    }
    return data;
}

const WebEntry *WebData::element(const QString &name) const
{
    const auto it = m_elementIndex.constFind(name);
    return it == m_elementIndex.cend() ? nullptr : &elements[*it];
}

const WebEntry *WebData::property(const QString &name) const
{
    const auto it = m_propertyIndex.constFind(name);
    return it == m_propertyIndex.cend() ? nullptr : &properties[*it];
}

// The element's own attribute comes first; if it is absent or its set is unknown, a global
// attribute of that name is tried.
QList<WebEntry> WebData::attributeValues(const QString &element, const QString &attribute) const
{
    auto valuesOf = [this, &attribute](const QList<WebEntry> &attributes) -> const QList<WebEntry> * {
        for (const WebEntry &a : attributes) {
            if (a.name == attribute) {
                const auto set = valueSets.constFind(a.valueSet);
                return set == valueSets.cend() ? nullptr : &*set;
            }
        }
        return nullptr;
    };
    if (const WebEntry *e = this->element(element)) {
        if (const QList<WebEntry> *values = valuesOf(e->children))
            return *values;
    }
    if (const QList<WebEntry> *values = valuesOf(globalAttributes))
        return *values;
    return {};
}

} // namespace velbrook::typing
