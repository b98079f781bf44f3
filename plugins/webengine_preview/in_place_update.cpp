#include "in_place_update.h"

#include "preview/source_lines.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velbrook {

namespace {

// The page's own scripts never run here: pages with scripts are always loaded in full. Every node
// kept is equal (isEqualNode) to its counterpart in the new text, so the page ends exactly as the
// new text parses; what differs is moved over from the parsed copy, and its images load as in a
// real load.
// What a full load must bring: new scripts, style sheets or a base address.
constexpr char kNeedsLoad[] = "script,noscript,style,link,base,meta[http-equiv],frameset,frame";

// The marked elements in source order, collected once (a big page has tens of thousands) and kept
// until an update changes the page; a load starts a fresh page without them.
// Lines moved by an update are put right in the marks after the update is painted (see
// kStretchUpdate), or at once when the marks are wanted before that.
constexpr char kMarked[] = R"JS(
  var mark = '%1';
  function markedElements() {
    if (window.velbrookMoveLines) window.velbrookMoveLines();
    return window.velbrookMarked || (window.velbrookMarked = document.querySelectorAll('[' + mark + ']'));
  }
)JS";

// The functions both updates share: patchNodes makes a row of the page's nodes equal to the new
// ones, replacing only the stretch between the equal ones at either end, and going down into a
// single changed element when its tag and attributes stayed. It gives false, having changed
// nothing, when what it would bring in or take out needs a full load.
constexpr char kPatch[] = R"JS(%1
  var needsLoad = '%2';
  function sameAttributes(a, b) {
    if (a.attributes.length !== b.attributes.length) return false;
    for (var i = 0; i < a.attributes.length; ++i) {
      var at = a.attributes[i];
      if (b.getAttribute(at.name) !== at.value) return false;
    }
    return true;
  }
  function allowed(node, inHead) {
    if (node.nodeType !== 1) return true;
    if (inHead) return node.tagName === 'TITLE' || (node.tagName === 'META' && !node.hasAttribute('http-equiv'));
    return !node.matches(needsLoad) && !node.querySelector(needsLoad);
  }
  function nodesOf(parent) { return Array.prototype.slice.call(parent.childNodes); }
  function patch(live, fresh, inHead) { return patchNodes(live, nodesOf(live), nodesOf(fresh), null, inHead); }
  // a: children of parent in a row, followed by the node following (null: the last child).
  function patchNodes(parent, a, b, following, inHead) {
    var start = 0, endA = a.length, endB = b.length;
    while (start < endA && start < endB && a[start].isEqualNode(b[start])) ++start;
    while (endA > start && endB > start && a[endA - 1].isEqualNode(b[endB - 1])) { --endA; --endB; }
    if (endA - start === 1 && endB - start === 1) {
      var x = a[start], y = b[start];
      if (x.nodeType === 3 && y.nodeType === 3) { x.data = y.data; return true; }
      if (x.nodeType === 1 && y.nodeType === 1 && x.tagName === y.tagName && sameAttributes(x, y)
          && (inHead ? x.tagName === 'TITLE' : !x.matches(needsLoad)))
        return patch(x, y, inHead);
    }
    var i, gone = [], come = [];
    for (i = start; i < endA; ++i) { if (!allowed(a[i], inHead)) return false; gone.push(a[i]); }
    for (i = start; i < endB; ++i) { if (!allowed(b[i], inHead)) return false; come.push(b[i]); }
    var before = endA < a.length ? a[endA] : following;
    var added = document.createDocumentFragment();
    for (i = 0; i < come.length; ++i) added.appendChild(document.adoptNode(come[i]));
    for (i = 0; i < gone.length; ++i) parent.removeChild(gone[i]);
    parent.insertBefore(added, before);
    return true;
  }
)JS";

// The page's own scripts never run here: pages with scripts are always loaded in full. Every node
// kept is equal (isEqualNode) to its counterpart in the new text, so the page ends exactly as the
// new text parses; what differs is moved over from the parsed copy, and its images load as in a
// real load.
constexpr char kUpdate[] = R"JS((function (html, address, keptAfterLine, lineShift) {%1
  if (html === null) {
    var request = new XMLHttpRequest();
    try {
      request.open('GET', address, false);
      request.send();
    } catch (e) {
      return false;
    }
    if (request.status !== 200) return false;
    html = request.responseText;
  }
  var page = new DOMParser().parseFromString(html, 'text/html');
  var body = document.body, newBody = page.body;
  if (!body || !newBody || body.tagName !== 'BODY' || newBody.tagName !== 'BODY'
      || document.compatMode !== page.compatMode
      || !(document.doctype ? page.doctype && document.doctype.isEqualNode(page.doctype) : !page.doctype))
    return false;
  var marked = markedElements();
  window.velbrookMarked = null; // the page changes from here
  // Elements after the change keep their place but their source lines moved.
  if (lineShift !== 0 && keptAfterLine >= 0) {
    for (var i = marked.length - 1; i >= 0; --i) {
      var line = +marked[i].getAttribute(mark);
      if (line <= keptAfterLine) break;
      marked[i].setAttribute(mark, line + lineShift);
    }
  }
  if (!sameAttributes(document.documentElement, page.documentElement) || !sameAttributes(body, newBody)
      || !patch(document.head, page.head, true) || !patch(body, newBody, false))
    return false;
  void body.offsetHeight; // laid out now: the update is ready to paint when this answers
  return true;
}).apply(null, %2))JS";

// Finds the stretch: the marked elements just before and after the changed lines, then the
// innermost element holding both, and among its children the ones that hold them, each taken
// back (forth) to a sibling that is the first start tag on its line. Where there is none, the
// stretch widens to the holding element itself, up to the body.
constexpr char kFindStretch[] = R"JS((function (fromLine, toLine) {%1
  window.velbrookStretch = null;
  var body = document.body;
  if (!body || body.tagName !== 'BODY') return null;
  var marked = markedElements();
  function lineOf(el) { return +el.getAttribute(mark); }
  // Marks come in source order: halving finds the last before the change and the first after it.
  var lo = 0, hi = marked.length - 1, before = -1, after = marked.length, mid;
  while (lo <= hi) {
    mid = (lo + hi) >> 1;
    if (lineOf(marked[mid]) < fromLine) { before = mid; lo = mid + 1; } else { hi = mid - 1; }
  }
  lo = before + 1; hi = marked.length - 1;
  while (lo <= hi) {
    mid = (lo + hi) >> 1;
    if (lineOf(marked[mid]) > toLine) { after = mid; hi = mid - 1; } else { lo = mid + 1; }
  }
  if (before < 0 || after >= marked.length) return null;
  var a = marked[before], b = marked[after];
  if (a === body || !body.contains(a) || !body.contains(b)) return null;
  function startsBefore(n) { return n.nodeType === 1 && n.hasAttribute(mark) && lineOf(n) < fromLine; }
  function startsAfter(n) { return n.nodeType === 1 && n.hasAttribute(mark) && lineOf(n) > toLine; }
  function childOf(box, n) {
    if (n === box) return null;
    while (n.parentNode !== box) n = n.parentNode;
    return n;
  }
  var box = a;
  while (!box.contains(b)) box = box.parentNode;
  for (;;) {
    var first = childOf(box, a), next = childOf(box, b);
    while (first && !startsBefore(first)) first = first.previousSibling;
    while (next && !startsAfter(next)) next = next.nextSibling;
    if (first && next) {
      window.velbrookStretch = {box: box, first: first, next: next, marked: marked, toLine: toLine};
      return [lineOf(first), lineOf(next)];
    }
    if (box === body) return null;
    a = b = box;
    box = box.parentNode;
  }
})(%2, %3))JS";

// Parses the stretch before and after the change on its own: inside bare start tags of the
// elements that hold it, followed by the start tag of the element after it. Where the stretch
// before gives exactly the page's nodes there, and each ends with that start tag as the last child
// of the holder, the parser stood in the same state at either end of the stretch as in the whole
// text: the new stretch gives what the whole new text gives there.
constexpr char kStretchUpdate[] = R"JS((function (oldText, newText, lineShift) {%1
  var noted = window.velbrookStretch;
  window.velbrookStretch = null;
  var body = document.body;
  if (!noted || noted.first.parentNode !== noted.box || noted.next.parentNode !== noted.box
      || !body.contains(noted.box)
      || !(noted.first.compareDocumentPosition(noted.next) & Node.DOCUMENT_POSITION_FOLLOWING))
    return 'whole';
  var names = [];
  for (var n = noted.box; n !== body; n = n.parentNode) names.unshift(n.localName);
  var holders = names.map(function (name) { return '<' + name + '>'; }).join('');
  var endName = noted.next.localName;
  var doctype = document.compatMode === 'BackCompat' ? '' : '<!DOCTYPE html>';
  function parse(text) {
    var page = new DOMParser().parseFromString(doctype + '<body>' + holders + text + '<' + endName + ' data-velbrook-end>', 'text/html');
    var root = page.documentElement;
    if (root.attributes.length || page.body.attributes.length || page.head.firstChild || root.childNodes.length !== 2)
      return null;
    var at = page.body;
    for (var i = 0; i < names.length; ++i) {
      if (at.childNodes.length !== 1 || at.firstChild.localName !== names[i]) return null;
      at = at.firstChild;
    }
    var end = at.lastChild;
    if (!end || end.nodeType !== 1 || end.localName !== endName || end.attributes.length !== 1
        || !end.hasAttribute('data-velbrook-end') || end.firstChild)
      return null;
    at.removeChild(end);
    return nodesOf(at);
  }
  var was = parse(oldText), now = parse(newText);
  if (!was || !now) return 'whole';
  var live = [];
  for (n = noted.first; n !== noted.next; n = n.nextSibling) live.push(n);
  if (live.length !== was.length) return 'whole';
  for (var i = 0; i < live.length; ++i)
    if (!live[i].isEqualNode(was[i])) return 'whole';
  if (!patchNodes(noted.box, live, now, noted.next, false)) return 'load';
  window.velbrookMarked = null;
  // Elements after the change keep their place but their source lines moved. On a big page that
  // is tens of thousands of marks to change, which nothing shows: it waits until the update is
  // painted (or the marks are wanted).
  if (lineShift !== 0) {
    var moveLines = function () {
      window.velbrookMoveLines = null;
      for (var i = noted.marked.length - 1; i >= 0; --i) {
        var line = +noted.marked[i].getAttribute(mark);
        if (line <= noted.toLine) break;
        noted.marked[i].setAttribute(mark, line + lineShift);
      }
    };
    window.velbrookMoveLines = moveLines;
    var later = function () { if (window.velbrookMoveLines === moveLines) moveLines(); };
    requestAnimationFrame(function () { setTimeout(later, 0); });
    setTimeout(later, 200); // a hidden page draws no frames
  }
  void body.offsetHeight; // laid out now: the update is ready to paint when this answers
  return 'done';
}).apply(null, %2))JS";

// The last element that starts on or before the line and has a box on screen is scrolled to the
// middle, when it is out of view. Elements come in source order, so the search halves.
constexpr char kRevealLine[] = R"JS((function (line) {%1
  var all = markedElements();
  var lo = 0, hi = all.length - 1, best = -1;
  while (lo <= hi) {
    var mid = (lo + hi) >> 1;
    if (+all[mid].getAttribute(mark) <= line) { best = mid; lo = mid + 1; } else { hi = mid - 1; }
  }
  for (var i = best; i >= 0; --i) {
    var el = all[i];
    if (!el.isConnected || !el.getClientRects().length) continue;
    var r = el.getBoundingClientRect();
    if (r.bottom < 0 || r.top > window.innerHeight) el.scrollIntoView({block: 'center'});
    return true;
  }
  return false;
})(%2))JS";

// Where the start tag marked with the line begins, at or after from; -1 when the mark is not
// found right after a tag's name.
qsizetype markedTagAt(const QByteArray &html, int line, qsizetype from)
{
    const QByteArray needle = QByteArray(" ") + kSourceLineAttribute + "=\"" + QByteArray::number(line) + '"';
    const qsizetype at = html.indexOf(needle, from);
    if (at < 0)
        return -1;
    const qsizetype open = html.lastIndexOf('<', at);
    if (open < 0 || at - open < 2)
        return -1;
    for (qsizetype i = open + 1; i < at; ++i) {
        const char c = html[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>' || c == '"' || c == '\'')
            return -1;
    }
    return open;
}

QString markedFunction()
{
    return QString::fromLatin1(kMarked).arg(QLatin1String(kSourceLineAttribute));
}

QString patchFunctions()
{
    return QString::fromLatin1(kPatch).arg(markedFunction(), QLatin1String(kNeedsLoad));
}

QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

QString inPlaceUpdateScript(const PreviewContent &content, const QUrl &address)
{
    // A text up to this size travels in the script, which is quickest; a bigger one is fetched
    // from the preview's own address, as for a load.
    constexpr qsizetype kLargestInScript = 2 * 1024 * 1024;
    const bool inScript = content.html.size() <= kLargestInScript;
    const QJsonArray arguments{inScript ? QJsonValue(QString::fromUtf8(content.html)) : QJsonValue(QJsonValue::Null),
                               address.toString(QUrl::FullyEncoded), content.keptAfterLine, content.lineShift};
    return QString::fromLatin1(kUpdate).arg(patchFunctions(), json(arguments));
}

QString findStretchScript(const PreviewContent &content)
{
    return QString::fromLatin1(kFindStretch)
        .arg(markedFunction(), QString::number(content.changedFromLine), QString::number(content.keptAfterLine));
}

QString revealLineScript(int line)
{
    return QString::fromLatin1(kRevealLine).arg(markedFunction(), QString::number(line));
}

Stretch stretchBetween(const QByteArray &before, const QByteArray &after, int firstLine, int nextLine,
                       int lineShift)
{
    // The text before the change is the same in both, marks and all.
    const qsizetype first = markedTagAt(before, firstLine, 0);
    if (first < 0 || markedTagAt(after, firstLine, first) != first)
        return {};
    const qsizetype nextBefore = markedTagAt(before, nextLine, first);
    const qsizetype nextAfter = markedTagAt(after, nextLine + lineShift, first);
    if (nextBefore < 0 || nextAfter < 0)
        return {};
    return {before.sliced(first, nextBefore - first), after.sliced(first, nextAfter - first)};
}

QString stretchUpdateScript(const PreviewContent &content, const Stretch &stretch)
{
    const QJsonArray arguments{QString::fromUtf8(stretch.before), QString::fromUtf8(stretch.after), content.lineShift};
    return QString::fromLatin1(kStretchUpdate).arg(patchFunctions(), json(arguments));
}

} // namespace velbrook
