#include "typing/web_data.h"

#include <QFile>

namespace velbrook::typing {

const WebData &WebData::builtIn()
{
    static const WebData data = [] {
        QFile file(QStringLiteral(":/web-data/web-data.txt"));
        return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : WebData();
    }();
    return data;
}

WebData WebData::parse(const QByteArray &table)
{
    WebData data;
    QList<WebEntry> *children = nullptr; // where "A", "s" and "p" lines go
    for (const QByteArray &line : table.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split('\t');
        const auto field = [&f](qsizetype n) { return n < f.size() ? QString::fromUtf8(f[n]) : QString(); };
        WebEntry e;
        e.name = field(1);
        e.obsolete = field(2).contains(QLatin1Char('o'));
        const char kind = f[0].isEmpty() ? 0 : f[0][0];
        switch (kind) {
        case 'E':
            e.description = field(3);
            data.m_elementIndex.insert(e.name, data.elements.size());
            data.elements.append(e);
            children = &data.elements.last().children;
            break;
        case 'A':
        case 'G':
            e.valueSet = field(3);
            e.description = field(4);
            if (kind == 'G')
                data.globalAttributes.append(e);
            else if (children)
                children->append(e);
            break;
        case 'S':
            children = &data.valueSets[e.name];
            break;
        case 'P':
            e.description = field(3);
            data.m_propertyIndex.insert(e.name, data.properties.size());
            data.properties.append(e);
            children = &data.properties.last().children;
            break;
        case 's':
        case 'p':
            e.description = field(3);
            if (children)
                children->append(e);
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
