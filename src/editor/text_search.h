// TextSearch: finds a text or a regular expression in UTF-8 text (the editor's own bytes, with LF
// line ends) without copying it whole. A match lies within one line. Positions are byte offsets.
#pragma once

#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct pcre2_real_code_8;

namespace velbrook {

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false; // letters, digits, marks and connectors of any script make words
    bool regularExpression = false;
    // Without match case, letters beyond A to Z are compared without case too ("é" finds "É").
    bool foldAllLetters = true;
};

struct TextMatch {
    qsizetype begin = -1;
    qsizetype end = -1;
    QStringList groups; // a regular expression's captured texts, the whole match first, when asked for
    bool found() const { return begin >= 0; }
};

class TextSearch {
public:
    TextSearch(const QString &pattern, const SearchOptions &options);

    const QString &pattern() const { return m_pattern; }
    const SearchOptions &options() const { return m_options; }
    bool isEmpty() const { return m_pattern.isEmpty(); }
    // An invalid regular expression: what is wrong and where ("... at character 4"); empty when valid.
    const QString &errorText() const { return m_error; }
    bool isUsable() const { return !isEmpty() && m_error.isEmpty(); }

    // The first match that starts at or after `from` and lies within from..to (to < 0: the end).
    TextMatch findForward(QByteArrayView text, qsizetype from, qsizetype to = -1) const;
    // The last match that lies within from..to.
    TextMatch findBackward(QByteArrayView text, qsizetype to, qsizetype from = 0) const;
    // Each match within from..to in order, one after the other (they do not overlap), until
    // `each` returns false. With `groups`, a regular expression's matches carry their groups.
    void forEachMatch(QByteArrayView text, qsizetype from, qsizetype to,
                      const std::function<bool(const TextMatch &)> &each, bool groups = false) const;
    // Whether the stretch from..to is exactly a match.
    bool matchesExactly(QByteArrayView text, qsizetype from, qsizetype to) const;
    // What replaces a match: the replacement as written, or for a regular expression with "\1"
    // ... "\9" and "$1" ... "$9" (and "${12}") for groups, "\0" and "$0" for the whole match,
    // "\n" and "\t" for a line end and a tab, "\\" and "$$" for the signs themselves.
    QString replacementFor(const TextMatch &match, const QString &replacement) const;

    // Whether a regular expression gave up on a stretch of text (it backtracked past the
    // engine's limit): that stretch was passed over without a match.
    bool gaveUp() const { return m_gaveUp; }
    // How many bytes of text are read into one piece for a regular expression.
    static constexpr qsizetype kPiece = 1 << 18;

private:
    // Literal text, scanned byte by byte.
    void scanForward(QByteArrayView text, qsizetype from, qsizetype to,
                     const std::function<bool(const TextMatch &)> &each) const;
    qsizetype scanBackward(QByteArrayView text, qsizetype from, qsizetype to) const;
    bool literalMatchAt(QByteArrayView text, qsizetype pos, qsizetype to) const;
    // A regular expression, piece by piece.
    bool regexForEach(QByteArrayView text, qsizetype from, qsizetype to,
                      const std::function<bool(const TextMatch &)> &each, bool groups) const;
    // The matches of one piece: on its bytes when it is valid UTF-8, else on a UTF-16 copy of it.
    // Each gives back where the next piece starts, or -1 when `each` asked to stop.
    qsizetype regexInBytes(QByteArrayView text, qsizetype start, qsizetype pos, qsizetype end, bool cut,
                           const std::function<bool(const TextMatch &)> &each, bool groups) const;
    qsizetype regexInUtf16(QByteArrayView text, qsizetype start, qsizetype pos, qsizetype end, bool cut,
                           const std::function<bool(const TextMatch &)> &each, bool groups) const;

    QString m_pattern;
    SearchOptions m_options;
    QByteArray m_needle; // the literal text as UTF-8
    bool m_useRegex = false;
    QRegularExpression m_regex;
    // The same expression compiled for UTF-8, shared by the copies of this search.
    std::shared_ptr<pcre2_real_code_8> m_code;
    QString m_error;
    mutable bool m_gaveUp = false;
};

// Whether a character makes words: letters, digits and connectors such as "_" of any script, with
// the marks that combine with them. Punctuation (curly quotes, guillemets, dashes) and spaces,
// the no-break space among them, do not.
bool isUnicodeWordCharacter(char32_t c);

} // namespace velbrook
