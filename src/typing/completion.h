// What completion offers at a position: element names after "<", the element's and the global
// attributes in a start tag, an attribute's fixed values, and CSS properties and their values
// in a style element, a style attribute or a style sheet. Obsolete entries come last.
#pragma once

#include "typing/web_data.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace velbrook::typing {

enum class PageKind { Html, StyleSheet };

struct CompletionItem {
    QString name;
    QString description;
    bool obsolete = false;
};

struct Completions {
    enum What { Nothing, Elements, Attributes, AttributeValues, CssProperties, CssValues };
    What what = Nothing;
    qsizetype wordBegin = -1; // the partly typed word runs from here to the position
    QList<CompletionItem> items;
};

// Where a position stands in CSS text that starts at `begin`: naming a property, giving a
// property's value, or neither (a selector, an at-rule). `inBlock`: the text starts inside
// a declaration block, as a style attribute does.
struct CssContext {
    enum Kind { None, Property, Value };
    Kind kind = None;
    QByteArray property; // Value: the property, lower case
    qsizetype wordBegin = -1;
};
CssContext cssContextAt(QByteArrayView text, qsizetype begin, qsizetype pos, bool inBlock);

Completions completionsAt(QByteArrayView text, qsizetype pos, PageKind kind,
                          const WebData &data = WebData::builtIn());

} // namespace velbrook::typing
