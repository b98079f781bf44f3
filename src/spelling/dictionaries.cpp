/*
 * Turns a language tag into a Hunspell dictionary on disk, loads it when first needed and answers
 * questions about words from it. A question goes through dictionary(), which maps the tag to a
 * file path and the path to a loaded speller, so tags that end at the same files share one. Even a
 * look-up changes the caches and the encoder's state, so the questions about words take m_lock
 * first and dictionary() relies on that. Added words are also kept apart from the spellers, to
 * reach dictionaries loaded later.
 */
#include "spelling/dictionaries.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell.hxx>

namespace velbrook {

namespace {

// "en-gb" and "en_GB" both name the dictionary "en_GB".
QString dictionaryName(const QString &language)
{
    QString name = language.trimmed();
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const qsizetype cut = name.indexOf(QLatin1Char('_'));
    if (cut < 0)
        return name.toLower();
    // Only the first separator divides the name; all after it is upper-cased, so "zh-hant-tw"
    // gives "zh_HANT_TW".
    return name.left(cut).toLower() + QLatin1Char('_') + name.mid(cut + 1).toUpper();
}

} // namespace

struct Dictionaries::Dictionary {
    std::unique_ptr<Hunspell> speller;
    QStringEncoder encoder; // into the dictionary's own encoding
    QStringDecoder decoder;
    QHash<QString, bool> known; // words spelt before: a page says most of its words many times
};

Dictionaries::Dictionaries(QStringList folders) : m_folders(std::move(folders)) {}

// Defined here because Dictionary is incomplete in the header, and unique_ptr needs the whole type
// to delete it.
Dictionaries::~Dictionaries() = default;

QStringList Dictionaries::defaultFolders()
{
    return {QStringLiteral("/usr/share/hunspell")};
}

QString Dictionaries::desktopLanguage()
{
    const QString name = QLocale::system().name();
    return name.isEmpty() || name == QLatin1String("C") ? QStringLiteral("en_US") : name;
}

QString Dictionaries::packageFor(const QString &language)
{
    // No region is filled in: "pt_BR" gives "hunspell-pt-br", but "de" gives just "hunspell-de".
    return QStringLiteral("hunspell-") + dictionaryName(language).toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString Dictionaries::dictionaryFor(const QString &language) const
{
    const QString wanted = dictionaryName(language);
    if (wanted.isEmpty())
        return {};
    const QString base = wanted.section(QLatin1Char('_'), 0, 0);
    // The first folder with any match wins, even over a closer match further on: with en_US in the
    // first folder and en_GB in the second, "en-GB" gets en_US.
    for (const QString &folder : m_folders) {
        const QDir dir(folder);
        const QStringList names = dir.entryList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name);
        const auto has = [&dir, &names](const QString &name) {
            // Both files must be there; a .dic without its .aff is passed over.
            return names.contains(name + QLatin1String(".dic")) && dir.exists(name + QLatin1String(".aff"));
        };
        // The region asked for, else the language's own region ("de" is de_DE), else any.
        for (const QString &candidate : {wanted, base + QLatin1Char('_') + base.toUpper(), base}) {
            if (has(candidate))
                return dir.filePath(candidate);
        }
        // The names are sorted, so the choice is stable: "en" with en_AU, en_GB and en_US present
        // takes en_AU.
        for (const QString &name : names) {
            const QString stem = QFileInfo(name).completeBaseName();
            if (stem.startsWith(base + QLatin1Char('_')) && has(stem))
                return dir.filePath(stem);
        }
    }
    return {};
}

Dictionaries::Dictionary *Dictionaries::dictionary(const QString &language)
{
    // A miss is remembered too, as an empty path, so the folders are searched once for each tag.
    auto name = m_names.constFind(language);
    if (name == m_names.cend())
        name = m_names.insert(language, dictionaryFor(language));
    if (name->isEmpty())
        return nullptr;
    std::unique_ptr<Dictionary> &loaded = m_loaded[*name];
    if (!loaded) {
        loaded = std::make_unique<Dictionary>();
        const QByteArray path = QFile::encodeName(*name);
        loaded->speller = std::make_unique<Hunspell>((path + ".aff").constData(), (path + ".dic").constData());
        const QByteArray encoding = QByteArray::fromStdString(loaded->speller->get_dict_encoding());
        loaded->encoder = QStringEncoder(encoding.constData());
        loaded->decoder = QStringDecoder(encoding.constData());
        // Where Qt has no converter for the encoding, both directions change to UTF-8 together, so
        // that they still match.
        if (!loaded->encoder.isValid()) {
            loaded->encoder = QStringEncoder(QStringEncoder::Utf8);
            loaded->decoder = QStringDecoder(QStringDecoder::Utf8);
        }
        // addWord() reaches only the dictionaries in m_loaded at that moment, so words added
        // earlier are handed over here.
        for (const QString &word : std::as_const(m_added))
            loaded->speller->add(QByteArray(loaded->encoder.encode(word)).toStdString());
    }
    return loaded.get();
}

bool Dictionaries::has(const QString &language)
{
    QMutexLocker lock(&m_lock);
    return dictionary(language) != nullptr;
}

bool Dictionaries::isCorrect(const QString &language, const QString &word)
{
    QMutexLocker lock(&m_lock);
    Dictionary *d = dictionary(language);
    if (!d)
        return true;
    const auto known = d->known.constFind(word);
    if (known != d->known.cend())
        return *known;
    // The encoder keeps its error until resetState(); without the reset below, the next word would
    // pass as another script's too.
    const QByteArray bytes = d->encoder.encode(word);
    // A word the dictionary's encoding cannot hold is another script's: not this dictionary's to judge.
    const bool correct = d->encoder.hasError() ? (d->encoder.resetState(), true) : d->speller->spell(bytes.toStdString());
    d->known.insert(word, correct);
    return correct;
}

QStringList Dictionaries::suggestions(const QString &language, const QString &word, int most)
{
    QMutexLocker lock(&m_lock);
    Dictionary *d = dictionary(language);
    if (!d)
        return {};
    const QByteArray bytes = d->encoder.encode(word);
    if (d->encoder.hasError()) {
        d->encoder.resetState();
        return {};
    }
    QStringList offered;
    for (const std::string &suggestion : d->speller->suggest(bytes.toStdString())) {
        if (offered.size() >= most)
            break;
        offered.append(d->decoder.decode(QByteArray::fromStdString(suggestion)));
    }
    return offered;
}

void Dictionaries::addWord(const QString &word)
{
    QMutexLocker lock(&m_lock);
    m_added.insert(word);
    for (auto &[name, d] : m_loaded) {
        const QByteArray bytes = d->encoder.encode(word);
        if (d->encoder.hasError()) {
            d->encoder.resetState();
            continue;
        }
        d->speller->add(bytes.toStdString());
        // A "wrong" verdict remembered from before would otherwise outlive the addition.
        d->known.remove(word);
    }
}

} // namespace velbrook
