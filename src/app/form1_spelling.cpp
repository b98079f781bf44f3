// Spelling: misspelt words of the page's text get a squiggle of their own as the page is
// written, checked on a worker (what the window shows first, then the rest; after a key only
// the stretch it changed). The context menu offers suggestions, Add to dictionary and Ignore on
// this page; the Problems panel lists the words.
#include "app/form1.h"

#include "app/page_check_controller.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "app/problems_panel.h"
#include "editor/plus_memo.h"
#include "spelling/checked_text.h"
#include "spelling/dictionaries.h"
#include "spelling/personal_words.h"
#include "spelling/spelling_runner.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <algorithm>
#include <utility>

namespace velbrook {

namespace {

// Words around a change are spelt again with it: a key may join or split them.
constexpr long long kChangeMargin = 64;
constexpr int kNoteMilliseconds = 15000;
// A plain text's piece reaches this far past the words checked again.
constexpr long long kPlainMargin = 4096;
// A piece longer than this (a long script between two stretches of text) is not worth reading
// alone: the page is checked whole instead, in the background.
constexpr long long kLongestPiece = 512 * 1024;

// Gives the page's whole text as bytes. The offsets used for marks, contexts and checked parts
// count bytes too, not characters.
QByteArray textOf(const TPlusMemo &editor)
{
    QByteArray text;
    editor.AppendBytes(0, editor.TextLength(), text);
    return text;
}

} // namespace

// The personal word list has to be made before UseDictionaries is called, which reads its words at
// once.
void TForm1::createSpelling()
{
    PersonalWordList = std::make_unique<PersonalWords>(PersonalWords::besideSettings(m_platform.settingsFile()));
    UseDictionaries(Dictionaries::defaultFolders());
    if (!PersonalWordList->usable()) {
        // Said once: the list is left as it is and spelling goes on without it.
        statusBar()->showMessage(tr("Your word list %1 is not used: %2.")
                                     .arg(PersonalWords::besideSettings(m_platform.settingsFile()), PersonalWordList->problem()),
                                 kNoteMilliseconds);
    }
}

// Replaces the dictionaries and the runner together, since a runner is built on one set of
// dictionaries. Pages lose their checked state, because a word unknown to the old set may be known
// to the new one.
void TForm1::UseDictionaries(const QStringList &folders)
{
    delete SpellChecker;
    SpellingDictionaries = std::make_shared<Dictionaries>(folders);
    // The new set knows nothing of words added to the old one, so the personal words go in before
    // the runner gets it.
    for (const QString &word : PersonalWordList->words())
        SpellingDictionaries->addWord(word);
    SpellChecker = new SpellingRunner(SpellingDictionaries, this);
    connect(SpellChecker, &SpellingRunner::spelled, this, &TForm1::ShowSpelling);
    // A language missing from the new folders is announced again, even if it was announced for the
    // old ones.
    m_notedLanguages.clear();
    for (PageTab *page : Tabs->pages())
        page->spelling.whole = false;
    if (SpellingOn())
        SpellShownPage();
}

namespace {

// The contexts after a change move with the text; those it may have touched are dropped.
void moveContexts(PageTab::Spelling &spelling, long long from, long long to, long long delta)
{
    QList<MarkupContext> kept;
    kept.reserve(spelling.contexts.size());
    // If 5 bytes are typed at 100 (from 100, to 105, delta 5), a context at 40 stays, one at 120
    // becomes 125 and is dropped because it lies within 105 + 64, and one at 300 becomes 305 and
    // is kept.
    for (MarkupContext context : std::as_const(spelling.contexts)) {
        if (context.offset > from)
            context.offset += delta;
        if (context.offset < from || context.offset > to + kChangeMargin)
            kept.append(std::move(context));
    }
    spelling.contexts = std::move(kept);
}

} // namespace

// Three signals work together here: TextChangedFrom gathers where the text changed, Loaded marks
// the text as replaced, and Change turns what was gathered into the dirty stretch and starts the
// check.
void TForm1::followSpelling(PageTab *page)
{
    TPlusMemo *editor = &page->editor();
    page->spelling.length = editor->TextLength();
    connect(editor, &TPlusMemo::TextChangedFrom, this, [page](long long position) {
        PageTab::Spelling &spelling = page->spelling;
        // Loaded sets the flag and the next TextChangedFrom uses it up, so that one report after a
        // load is not taken for an edit.
        if (std::exchange(spelling.loaded, false))
            return; // the whole new text, which is checked whole
        spelling.changedFrom = spelling.changedFrom < 0 ? position : std::min(spelling.changedFrom, position);
        spelling.changedTo = std::max(spelling.changedTo, position);
    });
    connect(editor, &TPlusMemo::Loaded, this, [page] {
        page->spelling.whole = false;
        page->spelling.loaded = true;
        page->spelling.contexts.clear();
        // With the length taken here, the Change that follows a load sees a delta of 0.
        page->spelling.length = page->editor().TextLength();
    });
    connect(editor, &TPlusMemo::Change, this, [this, page] {
        PageTab::Spelling &spelling = page->spelling;
        // One counter serves the whole window, so two pages that have both changed do not share a
        // version, and ShowSpelling can refuse a result by its number alone.
        spelling.version = ++m_spellingVersion;
        const TPlusMemo &changed = page->editor();
        const long long length = changed.TextLength();
        const long long delta = length - spelling.length;
        spelling.length = length;
        if (spelling.changedFrom >= 0) {
            const long long from = spelling.changedFrom;
            // The end covers the furthest reported position, the caret and the bytes inserted.
            // Pasting 5 bytes at 100 gives at least 105; a deletion has a negative delta, which
            // counts as 0.
            const long long to = std::max({spelling.changedTo, changed.CaretPosition(), from + std::max(0LL, delta)});
            moveContexts(spelling, from, to, delta);
            // A dirty stretch still waiting for its result is shifted into the new text and joined
            // with this change. If 200 to 210 is waiting and 5 bytes go in at 100, the stretch
            // becomes 100 to 215. A deletion cannot pull its end in front of the change.
            const auto moved = [&](long long at) { return at > from ? std::max(from, at + delta) : at; };
            spelling.dirtyFrom = spelling.dirtyFrom < 0 ? from : std::min(moved(spelling.dirtyFrom), from);
            spelling.dirtyTo = spelling.dirtyTo < 0 ? to : std::max(moved(spelling.dirtyTo), to);
        }
        spelling.changedFrom = spelling.changedTo = -1;
        if (page == CurrentPage && SpellingOn())
            SpellChange(*page);
    });
    // The items are built from the window's current editor and document, so a page that is not
    // shown adds none.
    editor->SetContextItems([this, page](QMenu &menu, long long position) {
        if (page == CurrentPage)
            AddSpellingItems(menu, position);
    });
}

// Also false while there is no runner, so callers ask this before they hand it a request.
bool TForm1::SpellingOn() const
{
    const QAction *item = action(QStringLiteral("Checkspelling1"));
    return item && item->isChecked() && SpellChecker;
}

QString TForm1::SpellingLanguage() const
{
    return m_setUp && !m_setUp->SpellLanguage.isEmpty() ? m_setUp->SpellLanguage : Dictionaries::desktopLanguage();
}

void TForm1::ApplySpellingSetUp()
{
    // The menu item is set first because SpellingOn, which SpellAnew asks, reads the item and not
    // the setting.
    action(QStringLiteral("Checkspelling1"))->setChecked(m_setUp->SpellCheck);
    SpellAnew();
}

void TForm1::Checkspelling1Click()
{
    m_setUp->SpellCheck = action(QStringLiteral("Checkspelling1"))->isChecked();
    SpellAnew();
}

// Forgets what was checked on every page, but checks only the page shown; the others follow when
// they are shown. When spelling is off, an empty list over the full length takes the squiggles
// away.
void TForm1::SpellAnew()
{
    for (PageTab *page : Tabs->pages()) {
        page->spelling.whole = false;
        if (!SpellingOn())
            page->editor().SetSpellingMarks(0, page->editor().TextLength(), {});
    }
    // Needed here for the case of spelling switched off, where no new request follows to replace
    // the running one.
    SpellChecker->cancel();
    if (SpellingOn())
        SpellShownPage();
    else
        CheckController->panel().ShowSpelling({});
}

void TForm1::SpellShownPage()
{
    if (!SpellingOn())
        return;
    PageTab &page = *CurrentPage;
    page.spelling.dirtyFrom = page.spelling.dirtyTo = -1;
    // The squiggles stay in the page's editor, but the panel is shared between pages and has to be
    // filled again.
    if (page.spelling.whole) {
        ShowSpellingProblems();
        return;
    }
    SpellingRequest request;
    request.text = textOf(*PlusMemo1);
    request.kind = textKindOf(Document->FilePath());
    request.defaultLanguage = SpellingLanguage();
    request.ignored = page.spelling.ignored;
    request.version = page.spelling.version;
    // The stretches in view go first, so their squiggles need not wait for a long page. The part
    // from 0 to -1 after them stands for the whole page, and its result is what marks the page as
    // checked whole.
    for (const TPlusMemo::Stretch &shown : PlusMemo1->VisibleStretches())
        request.parts.append({shown.from, shown.to});
    request.parts.append({0, -1});
    SpellChecker->cancel();
    SpellChecker->spell(std::move(request));
}

// Checks only the surroundings of the dirty stretch. This needs a page already checked whole,
// since the marks and contexts outside the piece are kept as they are.
void TForm1::SpellChange(PageTab &page)
{
    PageTab::Spelling &spelling = page.spelling;
    const TextKind kind = textKindOf(page.document().FilePath());
    if (!spelling.whole || spelling.dirtyFrom < 0 || kind == TextKind::StyleSheet) {
        // The check of the whole page was under way: its results no longer fit the text.
        spelling.whole = false;
        SpellShownPage();
        return;
    }
    TPlusMemo &editor = page.editor();
    const long long length = editor.TextLength();
    // A key typed at 1000 that leaves 1000 to 1001 dirty has 936 to 1065 checked, cut off at the
    // ends of the page.
    const long long from = std::max(0LL, spelling.dirtyFrom - kChangeMargin);
    const long long to = std::min(length, spelling.dirtyTo + kChangeMargin);
    // Only a piece around the change is read again: from the markup context before it to the
    // one after it, where the check sees whether the change reached the rest of the page.
    SpellingRequest request;
    long long pieceEnd = length;
    if (kind == TextKind::Page) {
        // Because the comparison uses <=, this finds the first context beyond from, and the one
        // before it is the last at or before from. With contexts at 0, 900 and 2000, and 936 to
        // 1065 to check, the piece starts at 900 and ends with the context at 2000, so bytes 900
        // to 2000 are read. Both searches need the contexts sorted by offset.
        const auto after = std::lower_bound(spelling.contexts.cbegin(), spelling.contexts.cend(), from,
                                            [](const MarkupContext &c, long long at) { return c.offset <= at; });
        if (after != spelling.contexts.cbegin())
            request.start = *std::prev(after);
        const auto end = std::lower_bound(after, spelling.contexts.cend(), to,
                                          [](const MarkupContext &c, long long at) { return c.offset < at; });
        if (end != spelling.contexts.cend()) {
            request.end = *end;
            pieceEnd = end->offset + 1;
        }
        request.base = request.start.offset;
    } else {
        // Plain text has no contexts to start from, so a fixed margin is used: for 10000 to 10130
        // the piece is 5904 to 14226.
        request.base = std::max(0LL, from - kPlainMargin);
        pieceEnd = std::min(length, to + kPlainMargin);
    }
    if (pieceEnd - request.base > kLongestPiece) {
        spelling.whole = false;
        SpellShownPage();
        return;
    }
    editor.AppendBytes(request.base, pieceEnd, request.text);
    request.kind = kind;
    request.defaultLanguage = SpellingLanguage();
    request.ignored = spelling.ignored;
    request.version = spelling.version;
    // These are offsets in the page, although the text sent is only a piece; base tells where that
    // piece begins.
    request.parts.append({from, to});
    // Nothing is cancelled here. An earlier result that still arrives has an old version and is
    // refused, and its stretch is still part of the dirty one sent now.
    SpellChecker->spell(std::move(request));
}

void TForm1::ShowSpelling(const SpelledPart &part)
{
    PageTab &page = *CurrentPage;
    // Offsets found in an older text, or in another page's, would put squiggles under the wrong
    // bytes.
    if (part.version != page.spelling.version || !SpellingOn())
        return;
    if (part.markupChanged) {
        // The change opened or closed markup that reaches past the piece checked.
        page.spelling.whole = false;
        SpellShownPage();
        return;
    }
    QList<TPlusMemo::ByteRange> words;
    words.reserve(part.misspelt.size());
    for (const CheckedWord &word : part.misspelt)
        words.append({word.begin, word.end});
    // Replaces the marks between from and to and leaves the others; an empty list clears that
    // stretch.
    PlusMemo1->SetSpellingMarks(part.from, part.to, words);
    QList<MarkupContext> &contexts = page.spelling.contexts;
    if (part.from == 0 && part.to >= PlusMemo1->TextLength()) {
        page.spelling.whole = true;
        contexts = part.contexts;
    } else if (!part.contexts.isEmpty()) {
        // The piece's contexts replace those it covered.
        const qsizetype first = part.contexts.constFirst().offset;
        const qsizetype last = part.contexts.constLast().offset;
        // The order by offset, which SpellChange searches by, is kept. Old contexts at 0, 900,
        // 2000 and 3000 with new ones at 900, 1500 and 2000 give 0, 900, 1500, 2000 and 3000.
        QList<MarkupContext> merged;
        merged.reserve(contexts.size() + part.contexts.size());
        for (const MarkupContext &c : std::as_const(contexts)) {
            if (c.offset < first)
                merged.append(c);
        }
        merged.append(part.contexts);
        for (const MarkupContext &c : std::as_const(contexts)) {
            if (c.offset > last)
                merged.append(c);
        }
        contexts = std::move(merged);
    }
    // Cleared only once a result has been accepted, so that changes made while a check runs add to
    // the stretch.
    page.spelling.dirtyFrom = page.spelling.dirtyTo = -1;
    NoteMissingDictionaries(part.missingLanguages);
    ShowSpellingProblems();
}

// The rows come from the editor's marks rather than from the last result, which may cover just a
// piece. Words beyond the row limit keep their squiggles but are not listed.
void TForm1::ShowSpellingProblems()
{
    QList<Problem> words;
    for (const auto &[begin, end] : PlusMemo1->SpellingMarks()) {
        if (words.size() >= ProblemsPanel::kMostSpellingRows)
            break;
        const auto [line, column] = PlusMemo1->LineAndColumnOf(begin);
        const QByteArrayView bytes = PlusMemo1->BytesBetween(begin, end);
        const QString word = QString::fromUtf8(bytes);
        // The length is counted in QString units, not bytes: "café" takes 5 bytes in UTF-8 but has
        // length 4.
        words.append({line, column, int(word.size()), ProblemKind::Spelling, word});
    }
    CheckController->panel().ShowSpelling(words);
}

void TForm1::NoteMissingDictionaries(const QStringList &languages)
{
    for (const QString &language : languages) {
        if (m_notedLanguages.contains(language))
            continue;
        m_notedLanguages.insert(language);
        statusBar()->showMessage(tr("No spelling dictionary for %1: install the package %2 to check it.")
                                     .arg(language, Dictionaries::packageFor(language)),
                                 kNoteMilliseconds);
    }
}

void TForm1::AddSpellingItems(QMenu &menu, long long position)
{
    if (!SpellingOn())
        return;
    const std::optional<TPlusMemo::ByteRange> mark = PlusMemo1->SpellingMarkAt(position);
    if (!mark)
        return;
    // A mark is only a range, so the word is checked again in the full text to learn its language
    // too.
    const QByteArray text = textOf(*PlusMemo1);
    const QList<CheckedWord> found = checkedWords(text, textKindOf(Document->FilePath()), SpellingLanguage(),
                                                  mark->first, mark->second);
    if (found.isEmpty())
        return;
    const CheckedWord word = found.first();
    // Each new item goes in front of the same first action, so they stand in the order added,
    // above the usual ones. In an empty menu this is null, and Qt then appends.
    QAction *top = menu.actions().value(0);
    const auto add = [&menu, top](const QString &caption) {
        auto *item = new QAction(caption, &menu);
        menu.insertAction(top, item);
        return item;
    };
    const QStringList suggestions = SpellingDictionaries->suggestions(word.language, word.word, 7);
    for (const QString &suggestion : suggestions) {
        connect(add(suggestion), &QAction::triggered, this, [this, word, suggestion] {
            PlusMemo1->ReplaceRange(word.begin, word.end, suggestion);
        });
    }
    if (suggestions.isEmpty())
        add(tr("(no suggestions)"))->setEnabled(false);
    // The word counts at once, even if the file cannot be written. An unusable list was already
    // reported at the start, so it brings no second message.
    connect(add(tr("Add to dictionary")), &QAction::triggered, this, [this, word] {
        SpellingDictionaries->addWord(word.word);
        if (!PersonalWordList->add(word.word) && PersonalWordList->usable())
            statusBar()->showMessage(tr("Your word list %1 could not be written: \"%2\" is kept until Velbrook ends.")
                                         .arg(PersonalWords::besideSettings(m_platform.settingsFile()), word.word),
                                     kNoteMilliseconds);
        // The word may be marked on other pages too, and a page still flagged as whole would only
        // have its old marks listed again.
        for (PageTab *page : Tabs->pages())
            page->spelling.whole = false;
        SpellShownPage();
    });
    // The word is kept with the page and sent along with its requests, so other pages go on
    // marking it.
    connect(add(tr("Ignore on this page")), &QAction::triggered, this, [this, word] {
        CurrentPage->spelling.ignored.insert(word.word);
        CurrentPage->spelling.whole = false;
        SpellShownPage();
    });
    menu.insertSeparator(top);
}

} // namespace velbrook
