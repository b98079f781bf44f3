// The user's own word list: words added to every dictionary, kept in a file of one word a line,
// shared by all pages. A list that cannot be read (unreadable, corrupt, a folder) is left as it
// is: the program spells without it and never writes over it.
#pragma once

#include <QString>
#include <QStringList>

namespace velbrook {

class PersonalWords {
public:
    // The list beside the settings file.
    static QString besideSettings(const QString &settingsFile);
    explicit PersonalWords(QString file);

    const QStringList &words() const { return m_words; }
    // Why the list could not be read; empty when it was (a missing list is an empty one).
    const QString &problem() const { return m_problem; }
    bool usable() const { return m_problem.isEmpty(); }

    // Adds the word and writes the list, with the words another instance added meanwhile.
    // False when it was not written: the word then holds until the program ends.
    bool add(const QString &word);

private:
    bool read(QStringList &into, QString &problem) const;
    QString m_file;
    QStringList m_words;
    QString m_problem;
};

} // namespace velbrook
