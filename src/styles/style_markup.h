// The style sheet texts the program writes: declarations and rules of the style properties
// dialog, and the snippets of the style sheet commands. Values go in exactly as typed.
#pragma once

#include <QString>

namespace velbrook {

// "font-size: 12pt;"; an image property takes its value as a URL: "background-image: url(bg.gif);".
enum class ValueForm { Plain, Url };
QString styleDeclaration(const QString &property, const QString &value, ValueForm form = ValueForm::Plain);

// selector "\r{\r" declarations "\r}". The declarations come as lines that each end in "\r\n",
// so the rule shows with an empty line before its closing brace.
QString buildStyleRule(const QString &selector, const QString &declarations);

// An empty style block: its start and end tags on two lines.
QString styleBlock();
// "<span style=\"color: red\">", also with an empty style.
QString spanStartTag(const QString &style);
// " CLASS=intro" and " ID=top": an attribute for the tag the caret stands in, the name unquoted.
QString classAttribute(const QString &name);
QString idAttribute(const QString &name);
// "@import \"site.css\";"
QString importRule(const QString &sheet);

} // namespace velbrook
