// Spells a page on a worker, one request after another: the parts of a request are checked in
// the order given (what the window shows first) and each is reported as soon as it is done.
#pragma once

#include "spelling/checked_text.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>

namespace velbrook {

class Dictionaries;

struct SpellingRequest {
    QByteArray text; // UTF-8, as the editor holds it: the page, or a piece of it from `base`
    qsizetype base = 0;
    MarkupContext start; // how the markup stands at base
    // The context the page had where the piece ends; a check that finds another there says that
    // the change reached the markup of the rest of the page.
    std::optional<MarkupContext> end;
    TextKind kind = TextKind::Page;
    QString defaultLanguage;
    QSet<QString> ignored; // words the user let stand on this page
    struct Part {
        qsizetype from = 0;
        qsizetype to = -1; // -1: the end; both the page's offsets
    };
    QList<Part> parts;
    quint64 version = 0; // the text's version, handed back with each part
};

struct SpelledPart {
    quint64 version = 0;
    qsizetype from = 0; // the stretch spelt: its marks are these words
    qsizetype to = 0;
    QList<CheckedWord> misspelt;
    QStringList missingLanguages; // languages of its words that no dictionary spells
    QList<MarkupContext> contexts; // met on the way, to start later checks of pieces from
    bool markupChanged = false;    // the piece ended in another context than the request's `end`
};

// Spells a part of the text: its misspelt words and the languages it could not spell.
// A stopped check returns early with what it found so far.
SpelledPart spellPart(Dictionaries &dictionaries, const SpellingRequest &request, qsizetype from, qsizetype to,
                      const StopCheck &stop = {});

class SpellingRunner : public QObject {
    Q_OBJECT
public:
    explicit SpellingRunner(std::shared_ptr<Dictionaries> dictionaries, QObject *parent = nullptr);
    ~SpellingRunner() override;

    void spell(SpellingRequest request);
    // Drops the requests waiting and ends the one under way before its next part.
    void cancel();
    // Waits until every request is done (for tests and closing).
    void wait();

signals:
    void spelled(const velbrook::SpelledPart &part);

private:
    std::shared_ptr<Dictionaries> m_dictionaries;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
};

} // namespace velbrook
