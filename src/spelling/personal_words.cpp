/*
 * Reads a list of words from a UTF-8 file and rewrites it whole when a word is added. The
 * constructor and add() share read(), which appends the lines not yet seen and gives a reason when
 * it fails. A reason met at construction stays, and add() then keeps words in memory without
 * touching the file.
 */
#include "spelling/personal_words.h"

#include "check/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace velbrook {

namespace {

constexpr qint64 kLargestList = 16 * 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("PersonalWords", text);
}

} // namespace

QString PersonalWords::besideSettings(const QString &settingsFile)
{
    return QFileInfo(settingsFile).dir().filePath(QStringLiteral("words.txt"));
}

PersonalWords::PersonalWords(QString file) : m_file(std::move(file))
{
    read(m_words, m_problem);
}

bool PersonalWords::read(QStringList &into, QString &problem) const
{
    const FileBytes file = readRegularFile(m_file, kLargestList);
    if (!file) {
        switch (*file.problem) {
        case FileProblem::Missing:
            // A missing file leaves no problem behind, so the first add() may create it.
            return true;
        case FileProblem::NotAFile:
            problem = tr("it is not a file");
            break;
        case FileProblem::TooLarge:
            problem = tr("it is too large");
            break;
        case FileProblem::Unreadable:
            problem = tr("it cannot be read");
            break;
        }
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.bytes);
    // A zero character is valid UTF-8, so the decoder alone would let such data through.
    if (utf8.hasError() || text.contains(QChar(0))) {
        problem = tr("it is not a list of words");
        return false;
    }
    QSet<QString> seen(into.cbegin(), into.cend());
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !seen.contains(word)) {
            seen.insert(word);
            into.append(word);
        }
    }
    return true;
}

bool PersonalWords::add(const QString &word)
{
    if (!m_words.contains(word))
        m_words.append(word);
    if (!usable())
        return false;
    // What is there now may hold more than was read: another instance adds to it too.
    QStringList onDisk;
    // Kept out of m_problem, so a failure now does not bar the next add() from trying again.
    QString problem;
    if (!read(onDisk, problem))
        return false;
    for (const QString &w : std::as_const(m_words)) {
        if (!onDisk.contains(w))
            onDisk.append(w);
    }
    // The file's order comes first: a, b on disk and a, c in memory give a, b, c.
    m_words = onDisk;
    QDir().mkpath(QFileInfo(m_file).path());
    // The old list stays in place until commit() succeeds, which also reports a failed write.
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(m_words.join(QLatin1Char('\n')).toUtf8() + '\n');
    return out.commit();
}

} // namespace velbrook
