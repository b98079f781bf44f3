// The HTML elements, attributes, attribute values and CSS properties and values that
// completion offers, each with a one-line description, read from the table compiled into the
// program (converted from the @vscode/web-custom-data package by tools/convert_web_data.py).
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace velbrook::typing {

struct WebEntry {
    QString name;
    QString description;
    bool obsolete = false;
    QString valueSet;          // attributes: the named set of fixed values, if any
    QList<WebEntry> children;  // an element's attributes, a property's values
};

class WebData {
public:
    // The table compiled into the program, read once.
    static const WebData &builtIn();
    static WebData parse(const QByteArray &table);

    const WebEntry *element(const QString &name) const;
    const WebEntry *property(const QString &name) const;
    // The fixed values of an attribute of an element (or of every element); empty when free.
    QList<WebEntry> attributeValues(const QString &element, const QString &attribute) const;

    QList<WebEntry> elements;
    QList<WebEntry> globalAttributes;
    QHash<QString, QList<WebEntry>> valueSets;
    QList<WebEntry> properties;

private:
    QHash<QString, qsizetype> m_elementIndex;
    QHash<QString, qsizetype> m_propertyIndex;
};

} // namespace velbrook::typing
