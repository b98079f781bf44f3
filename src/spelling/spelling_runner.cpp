#include "spelling/spelling_runner.h"

#include "spelling/dictionaries.h"

namespace velbrook {

SpelledPart spellPart(Dictionaries &dictionaries, const SpellingRequest &request, qsizetype from, qsizetype to,
                      const StopCheck &stop)
{
    if (to < 0 || to > request.text.size())
        to = request.text.size();
    SpelledPart part{request.version, from, to, {}, {}};
    QHash<QString, bool> spelt; // language -> has a dictionary
    qsizetype count = 0;
    for (const CheckedWord &word : checkedWords(request.text, request.kind, request.defaultLanguage, from, to, stop)) {
        // A dictionary look-up is the slow step: a cancelled check ends within a few of them.
        if (stop && ++count % 64 == 0 && stop())
            return part;
        part.from = std::min(part.from, word.begin);
        part.to = std::max(part.to, word.end);
        auto has = spelt.constFind(word.language);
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
    m_pool.setMaxThreadCount(1);
}

SpellingRunner::~SpellingRunner()
{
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
            QMetaObject::invokeMethod(this, [this, part = std::move(part), generation, current] {
                if (*current == generation)
                    emit spelled(part);
            }, Qt::QueuedConnection);
        }
    });
}

void SpellingRunner::cancel()
{
    m_pool.clear();
    ++*m_generation;
}

void SpellingRunner::wait()
{
    m_pool.waitForDone();
}

} // namespace velbrook
