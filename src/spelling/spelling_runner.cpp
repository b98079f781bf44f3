/*
 * Picks the misspelt words out of a text, and does so for whole requests on a worker thread.
 * spell() gives each job the generation number of the moment and cancel() raises it, so a job that
 * finds another number ends, and a part already queued for delivery is dropped.
 */
#include "spelling/spelling_runner.h"

#include "spelling/dictionaries.h"

namespace velbrook {

SpelledPart spellPart(Dictionaries &dictionaries, const SpellingRequest &request, qsizetype from, qsizetype to,
                      const StopCheck &stop)
{
    // Offsets are the page's: a piece of 200 bytes at base 1000 ends at 1200, and a `to` of -1 or
    // 5000 becomes 1200.
    const qsizetype pieceEnd = request.base + request.text.size();
    if (to < 0 || to > pieceEnd)
        to = pieceEnd;
    SpelledPart part{request.version, from, to, {}, {}, {}, false};
    WordScan scan;
    scan.base = request.base;
    scan.start = request.start;
    scan.contexts = &part.contexts;
    scan.contextWanted = request.end ? request.end->offset : -1;
    scan.stop = stop;
    const QList<CheckedWord> words = checkedWords(request.text, request.kind, request.defaultLanguage, from, to, scan);
    part.markupChanged = request.end && !part.contexts.contains(*request.end);
    QHash<QString, bool> spelt; // language -> has a dictionary
    qsizetype count = 0;
    for (const CheckedWord &word : words) {
        // A dictionary look-up is the slow step: a cancelled check ends within a few of them.
        if (stop && ++count % 64 == 0 && stop())
            return part;
        // The stretch grows to whole words: for 100..200, a word at 195..206 moves the end to 206.
        part.from = std::min(part.from, word.begin);
        part.to = std::max(part.to, word.end);
        auto has = spelt.constFind(word.language);
        // Asked once for each language, so a missing one is listed once however many words it has.
        if (has == spelt.cend()) {
            has = spelt.insert(word.language, dictionaries.has(word.language));
            if (!*has)
                part.missingLanguages.append(word.language);
        }
        if (*has && !request.ignored.contains(word.word) && !dictionaries.isCorrect(word.language, word.word))
            part.misspelt.append(word);
    }
    return part;
}

SpellingRunner::SpellingRunner(std::shared_ptr<Dictionaries> dictionaries, QObject *parent)
    : QObject(parent), m_dictionaries(std::move(dictionaries))
{
    qRegisterMetaType<SpelledPart>();
    // One thread keeps requests and their parts in the order given.
    m_pool.setMaxThreadCount(1);
}

SpellingRunner::~SpellingRunner()
{
    // Cancelling first keeps the wait short; the wait itself is needed because a running job still
    // uses this object.
    cancel();
    m_pool.waitForDone();
}

void SpellingRunner::spell(SpellingRequest request)
{
    const quint64 generation = *m_generation;
    m_pool.start([this, request = std::move(request), generation, current = m_generation,
                  dictionaries = m_dictionaries] {
        const StopCheck stopped = [&current, generation] { return current->load(std::memory_order_relaxed) != generation; };
        for (const SpellingRequest::Part &p : request.parts) {
            if (stopped())
                return;
            SpelledPart part = spellPart(*dictionaries, request, p.from, p.to, stopped);
            if (stopped())
                return;
            // Delivered in this object's thread, where the number is compared again: cancel() may
            // have come after the worker's last check.
            QMetaObject::invokeMethod(this, [this, part = std::move(part), generation, current] {
                if (*current == generation)
                    emit spelled(part);
            }, Qt::QueuedConnection);
        }
    });
}

void SpellingRunner::cancel()
{
    // clear() removes only jobs that have not started; the new number stops the running one.
    m_pool.clear();
    ++*m_generation;
}

void SpellingRunner::wait()
{
    m_pool.waitForDone();
}

} // namespace velbrook
