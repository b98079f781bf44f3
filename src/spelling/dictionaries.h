// The spelling dictionaries, one per language, loaded once when first needed and shared by every
// page, and the words the user added to all of them. Safe to use from a worker and the window at
// once.
#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class Hunspell;

namespace velbrook {

class Dictionaries {
public:
    // Dictionaries are the .aff and .dic files of the first folder that has them.
    explicit Dictionaries(QStringList folders = defaultFolders());
    ~Dictionaries();
    Dictionaries(const Dictionaries &) = delete;
    Dictionaries &operator=(const Dictionaries &) = delete;

    static QStringList defaultFolders();
    // The language of the desktop ("en_US"); English when it names none.
    static QString desktopLanguage();
    // The Debian package that brings the dictionary of a language ("hunspell-de-de").
    static QString packageFor(const QString &language);

    // The name of the dictionary that spells a language ("en-GB", "de", "pt_BR"): the one for its
    // region, else one of its language; empty when none is installed.
    QString dictionaryFor(const QString &language) const;
    // Whether a dictionary spells the language.
    bool has(const QString &language);
    // Whether the word is spelt right; a language without a dictionary finds no fault.
    bool isCorrect(const QString &language, const QString &word);
    // At most `most` spellings the dictionary offers instead.
    QStringList suggestions(const QString &language, const QString &word, int most = 7);
    // The word is right in every language from now on.
    void addWord(const QString &word);

private:
    struct Dictionary;
    Dictionary *dictionary(const QString &language); // under m_lock; null when none
    QStringList m_folders;
    QMutex m_lock;
    std::map<QString, std::unique_ptr<Dictionary>> m_loaded; // by dictionary name
    QHash<QString, QString> m_names;                         // language -> dictionary name
    QSet<QString> m_added;
};

} // namespace velbrook
