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

namespace velbrook {

namespace {

// Words around a change are spelt again with it: a key may join or split them.
constexpr long long kChangeMargin = 64;
constexpr int kNoteMilliseconds = 15000;

QByteArray textOf(const TPlusMemo &editor)
{
    QByteArray text;
    editor.AppendBytes(0, editor.TextLength(), text);
    return text;
}

} // namespace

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

void TForm1::UseDictionaries(const QStringList &folders)
{
    delete SpellChecker;
    SpellingDictionaries = std::make_shared<Dictionaries>(folders);
    for (const QString &word : PersonalWordList->words())
        SpellingDictionaries->addWord(word);
    SpellChecker = new SpellingRunner(SpellingDictionaries, this);
    connect(SpellChecker, &SpellingRunner::spelled, this, &TForm1::ShowSpelling);
    m_notedLanguages.clear();
    for (PageTab *page : Tabs->pages())
        page->spelling.whole = false;
    if (SpellingOn())
        SpellShownPage();
}

void TForm1::followSpelling(PageTab *page)
{
    TPlusMemo *editor = &page->editor();
    connect(editor, &TPlusMemo::TextChangedFrom, this, [page](long long position) {
        TPlusMemo &changed = page->editor();
        const long long from = std::min(position, changed.CaretPosition());
        page->spelling.changedFrom = page->spelling.changedFrom < 0 ? from : std::min(page->spelling.changedFrom, from);
    });
    connect(editor, &TPlusMemo::Loaded, this, [page] { page->spelling.whole = false; });
    connect(editor, &TPlusMemo::Change, this, [this, page] {
        page->spelling.version = ++m_spellingVersion;
        if (page == CurrentPage && SpellingOn())
            SpellChange(*page);
    });
    editor->SetContextItems([this, page](QMenu &menu, long long position) {
        if (page == CurrentPage)
            AddSpellingItems(menu, position);
    });
}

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
    action(QStringLiteral("Checkspelling1"))->setChecked(m_setUp->SpellCheck);
    SpellAnew();
}

void TForm1::Checkspelling1Click()
{
    m_setUp->SpellCheck = action(QStringLiteral("Checkspelling1"))->isChecked();
    SpellAnew();
}

void TForm1::SpellAnew()
{
    for (PageTab *page : Tabs->pages()) {
        page->spelling.whole = false;
        if (!SpellingOn())
            page->editor().SetSpellingMarks(0, page->editor().TextLength(), {});
    }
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
    page.spelling.changedFrom = -1;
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
    for (const TPlusMemo::Stretch &shown : PlusMemo1->VisibleStretches())
        request.parts.append({shown.from, shown.to});
    request.parts.append({0, -1});
    SpellChecker->cancel();
    SpellChecker->spell(std::move(request));
}

void TForm1::SpellChange(PageTab &page)
{
    if (!page.spelling.whole) {
        // The check of the whole page was under way: its results no longer fit the text.
        SpellShownPage();
        return;
    }
    TPlusMemo &editor = page.editor();
    const long long caret = editor.CaretPosition();
    const long long from = page.spelling.changedFrom < 0 ? caret : page.spelling.changedFrom;
    page.spelling.changedFrom = -1;
    SpellingRequest request;
    request.text = textOf(editor);
    request.kind = textKindOf(page.document().FilePath());
    request.defaultLanguage = SpellingLanguage();
    request.ignored = page.spelling.ignored;
    request.version = page.spelling.version;
    request.parts.append({std::max(0LL, std::min(from, caret) - kChangeMargin),
                          std::min<long long>(request.text.size(), std::max(from, caret) + kChangeMargin)});
    SpellChecker->spell(std::move(request));
}

void TForm1::ShowSpelling(const SpelledPart &part)
{
    PageTab &page = *CurrentPage;
    if (part.version != page.spelling.version || !SpellingOn())
        return;
    QList<TPlusMemo::ByteRange> words;
    words.reserve(part.misspelt.size());
    for (const CheckedWord &word : part.misspelt)
        words.append({word.begin, word.end});
    PlusMemo1->SetSpellingMarks(part.from, part.to, words);
    if (part.from == 0 && part.to >= PlusMemo1->TextLength())
        page.spelling.whole = true;
    NoteMissingDictionaries(part.missingLanguages);
    ShowSpellingProblems();
}

void TForm1::ShowSpellingProblems()
{
    QList<Problem> words;
    for (const auto &[begin, end] : PlusMemo1->SpellingMarks()) {
        if (words.size() >= ProblemsPanel::kMostSpellingRows)
            break;
        const auto [line, column] = PlusMemo1->LineAndColumnOf(begin);
        const QByteArrayView bytes = PlusMemo1->BytesBetween(begin, end);
        const QString word = QString::fromUtf8(bytes);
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
    const QByteArray text = textOf(*PlusMemo1);
    const QList<CheckedWord> found = checkedWords(text, textKindOf(Document->FilePath()), SpellingLanguage(),
                                                  mark->first, mark->second);
    if (found.isEmpty())
        return;
    const CheckedWord word = found.first();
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
    connect(add(tr("Add to dictionary")), &QAction::triggered, this, [this, word] {
        SpellingDictionaries->addWord(word.word);
        if (!PersonalWordList->add(word.word) && PersonalWordList->usable())
            statusBar()->showMessage(tr("Your word list %1 could not be written: \"%2\" is kept until Velbrook ends.")
                                         .arg(PersonalWords::besideSettings(m_platform.settingsFile()), word.word),
                                     kNoteMilliseconds);
        for (PageTab *page : Tabs->pages())
            page->spelling.whole = false;
        SpellShownPage();
    });
    connect(add(tr("Ignore on this page")), &QAction::triggered, this, [this, word] {
        CurrentPage->spelling.ignored.insert(word.word);
        CurrentPage->spelling.whole = false;
        SpellShownPage();
    });
    menu.insertSeparator(top);
}

} // namespace velbrook
