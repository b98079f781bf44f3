/*
 * Tells what stands at a position in HTML, and pairs tags, by running a scanner forward from a
 * point before it. Both forms of contextAt end in contextRead, which feeds finished tokens to the
 * open elements until the position cuts one off; that token gives the context, with describeTag
 * filling in the details of a tag. The end tag helpers build their text from such a context.
 * matchTagAt runs its own loop over the same scanner and open elements, goes on past the position,
 * and answers Unknown where text it didn't read could decide.
 */
#include "typing/html_context.h"

#include "typing/html_elements.h"

namespace velbrook::typing {

namespace {

QByteArray lowerName(QByteArrayView text, qsizetype begin, qsizetype end)
{
    QByteArray name = text.sliced(begin, end - begin).toByteArray();
    for (char &c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
}

// Fills in the context from a tag that the position cuts off. The token's `part` says how far the
// tag had got, and decides which fields are set.
void describeTag(HtmlContext &c, QByteArrayView text, qsizetype pos, const Token &token)
{
    c.element = token.name;
    c.tagBegin = token.begin;
    if (token.kind == Token::EndTag) {
        c.kind = token.part == Token::InName ? HtmlContext::EndTagName : HtmlContext::InEndTag;
        // Skips the "</", so the word starts at the name; past the name there is no word, and it
        // starts at pos.
        c.wordBegin = token.part == Token::InName ? token.begin + 2 : pos;
        return;
    }
    // In these three parts the last attribute is the one being typed and must not count as
    // present, or completion would exclude the very name under the caret. For `<a href="x" cla`
    // there are two attributes, and only "href" is listed.
    const qsizetype typed = token.part == Token::InAttributeName || token.part == Token::AfterEquals
            || token.part == Token::InValue ? token.attributes.size() - 1 : token.attributes.size();
    for (qsizetype i = 0; i < typed; ++i)
        c.attributesPresent.append(lowerName(text, token.attributes[i].nameBegin, token.attributes[i].nameEnd));
    switch (token.part) {
    case Token::InName:
        c.kind = HtmlContext::StartTagName;
        c.wordBegin = token.begin + 1;
        break;
    case Token::BetweenAttributes:
        c.kind = HtmlContext::InStartTag;
        c.wordBegin = pos;
        c.selfClosing = pos > 0 && text[pos - 1] == '/';
        break;
    case Token::InAttributeName: {
        const Attribute &a = token.attributes.last();
        c.kind = HtmlContext::InStartTag;
        c.attribute = lowerName(text, a.nameBegin, a.nameEnd);
        c.wordBegin = a.nameBegin;
        break;
    }
    case Token::AfterEquals:
    case Token::InValue: {
        const Attribute &a = token.attributes.last();
        c.kind = HtmlContext::AttributeValue;
        c.attribute = lowerName(text, a.nameBegin, a.nameEnd);
        c.quote = a.quote;
        // Right after "=" there may be no value yet; the word is then empty and starts at pos.
        c.wordBegin = a.valueBegin >= 0 ? a.valueBegin : pos;
        break;
    }
    }
}

// Reads on from `scanner` to pos; `known`: the elements open where it began are those a reading
// from the start of the text finds there.
HtmlContext contextRead(QByteArrayView text, qsizetype pos, HtmlScanner &scanner, OpenElements &open, bool known)
{
    HtmlContext c;
    const auto takeOpen = [&] {
        c.open = open.elements();
        // The outermost unsure() elements might have been closed differently in a reading from the
        // start. With three open and unsure() at 2, the innermost has index 2 and is past them, so
        // it is known.
        c.innermostKnown = known || c.open.size() > open.unsure();
    };
    Token token;
    while (scanner.next(token)) {
        if (!token.complete) {
            // The unfinished tag has not been passed to `open`, so the list holds what is open
            // around it, not the tag itself.
            takeOpen();
            switch (token.kind) {
            case Token::Comment:
                c.kind = HtmlContext::Comment;
                break;
            case Token::Declaration:
                c.kind = HtmlContext::Declaration;
                break;
            case Token::RawText:
                c.kind = HtmlContext::RawText;
                c.element = token.name;
                c.contentBegin = token.begin;
                break;
            case Token::StartTag:
            case Token::EndTag:
                describeTag(c, text, pos, token);
                break;
            }
            return c;
        }
        open.take(token);
    }
    takeOpen();
    // The position is right after the start tag, before a token for the content exists, so the
    // content read so far is empty and begins at pos.
    if (scanner.inRawText()) {
        c.kind = HtmlContext::RawText;
        c.element = scanner.rawTextElement();
        c.contentBegin = pos;
    }
    return c;
}

// What "</" typed at pos completes, given the context before the "<".
QByteArray endTagFor(const HtmlContext &c)
{
    // In other contexts, such as a comment or an attribute value, the "<" is not markup.
    if (c.kind != HtmlContext::Text && c.kind != HtmlContext::RawText)
        return QByteArray();
    return c.open.isEmpty() ? QByteArray() : c.open.last().name + ">";
}

} // namespace

HtmlContext contextAt(QByteArrayView text, qsizetype pos, qsizetype window)
{
    pos = std::clamp<qsizetype>(pos, 0, text.size());
    const qsizetype sync = HtmlScanner::syncPoint(text, pos, window);
    HtmlScanner scanner(text, sync, pos);
    OpenElements open;
    // A reading that began at 0 has seen everything before pos, so its open elements are certain.
    return contextRead(text, pos, scanner, open, sync == 0);
}

HtmlContext contextAt(QByteArrayView text, qsizetype pos, const ScanState &start)
{
    // A position before the state is moved up to it. The state must lie within the text, since
    // clamp needs its lower bound not to exceed the upper.
    pos = std::clamp<qsizetype>(pos, start.at, text.size());
    HtmlScanner scanner(text, start.at, pos, start.rawElement);
    OpenElements open(start.open);
    return contextRead(text, pos, scanner, open, true);
}

QByteArray closingTagForGreaterThan(QByteArrayView text, qsizetype pos)
{
    const HtmlContext c = contextAt(text, pos);
    // An unquoted value ends at ">", while in a quoted one the ">" is part of the value. So `<b`
    // gives "</b>", but `<b title="x` gives nothing.
    const bool endsStartTag = (c.kind == HtmlContext::StartTagName)
        || (c.kind == HtmlContext::InStartTag && !c.selfClosing)
        || (c.kind == HtmlContext::AttributeValue && c.quote == 0);
    if (!endsStartTag || c.element.isEmpty() || isVoidElement(c.element))
        return QByteArray();
    return "</" + c.element + ">";
}

QByteArray endTagForSlash(QByteArrayView text, qsizetype pos, const ScanState &known)
{
    if (pos <= 0 || pos > text.size() || text[pos - 1] != '<')
        return QByteArray();
    // Asks for the context before the "<", which would otherwise itself be read as the start of a
    // tag. In "<div>text<" with pos 10, the context at 9 is text inside "div", and the answer is
    // "div>".
    return endTagFor(contextAt(text, pos - 1, known));
}

std::optional<TagMatch> matchTagAt(QByteArrayView text, qsizetype pos, qsizetype back, qsizetype ahead)
{
    const qsizetype sync = HtmlScanner::syncPoint(text, pos, back);
    const qsizetype limit = ahead < 0 ? text.size() : std::min(text.size(), pos + ahead);
    HtmlScanner scanner(text, sync, limit);
    OpenElements open;
    Token token;
    while (scanner.next(token)) {
        if (token.begin > pos)
            return std::nullopt;
        const bool isTag = token.kind == Token::StartTag || token.kind == Token::EndTag;
        if (!isTag) {
            // Strict comparisons: a position on the edge of a comment can still touch a
            // neighbouring tag.
            if (token.begin < pos && pos < token.end)
                return std::nullopt; // in a comment, declaration or script content
            continue;
        }
        // Tags that end before the position are taken so that `open` is right when its tag is
        // reached. As pos equal to the end counts as touching, position 3 in "<b></b>" picks
        // "<b>", not "</b>".
        if (pos > token.end || !token.complete) {
            if (token.complete)
                open.take(token);
            if (!token.complete)
                return std::nullopt;
            continue;
        }
        // The position is in this tag, or touches it.
        TagMatch m;
        m.begin = token.begin;
        m.end = token.end;
        m.nameBegin = token.begin + (token.kind == Token::EndTag ? 2 : 1);
        m.nameEnd = token.nameEnd;
        if (token.kind == Token::EndTag) {
            const QList<OpenElement> &elements = open.elements();
            // Searches from the innermost outwards, passing over elements left unclosed: for the
            // end tag in "<div><b></div>" it skips "b" and finds "div".
            for (qsizetype i = elements.size() - 1; i >= 0; --i) {
                if (elements[i].name == token.name) {
                    m.status = sync > 0 && i < open.unsure() ? TagMatch::Unknown : TagMatch::Matched;
                    m.partnerBegin = elements[i].begin;
                    m.partnerEnd = elements[i].end;
                    m.partnerNameBegin = elements[i].begin + 1;
                    m.partnerNameEnd = m.partnerNameBegin + elements[i].name.size();
                    return m;
                }
            }
            m.status = sync > 0 ? TagMatch::Unknown : TagMatch::Unmatched;
            return m;
        }
        if (token.selfClosing || hasVoidTrait(token.traits) || token.name.isEmpty())
            return std::nullopt;
        open.take(token);
        // `token` is overwritten by the loop below, so the tag is remembered by its offset, and by
        // its index among the open elements.
        const qsizetype self = token.begin;
        const qsizetype selfIndex = open.elements().size() - 1;
        while (scanner.next(token)) {
            if (!token.complete)
                break;
            open.take(token);
            if (sync > 0 && open.unsure() > selfIndex) {
                // An end tag that names no element open since the reading began may end one
                // opened before it, and this tag's element with it.
                m.status = TagMatch::Unknown;
                return m;
            }
            const QList<OpenElement> &closed = open.closed();
            for (const OpenElement &e : closed) {
                if (e.begin != self)
                    continue;
                // An end tag can close several elements, and the last one closed is the one it
                // names. In "<ul><li>a</ul>" the "li" is closed but isn't last, so it is
                // Unmatched, as it is when a following "<li>" ends it.
                if (token.kind == Token::EndTag && closed.last().begin == self) {
                    m.status = TagMatch::Matched;
                    m.partnerBegin = token.begin;
                    m.partnerEnd = token.end;
                    m.partnerNameBegin = token.begin + 2;
                    m.partnerNameEnd = token.nameEnd;
                } else {
                    m.status = TagMatch::Unmatched; // ended without its own end tag
                }
                return m;
            }
        }
        // Still open at the limit: only when the limit is the end of the text is it certain that
        // no end tag follows.
        m.status = limit < text.size() ? TagMatch::Unknown : TagMatch::Unmatched;
        return m;
    }
    return std::nullopt;
}

} // namespace velbrook::typing
