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
constexpr char kUpdate[] = R"JS((function (html, address, keptAfterLine, lineShift) {
  var mark = '%1';
  // What a full load must bring: new scripts, style sheets or a base address.
  var needsLoad = 'script,noscript,style,link,base,meta[http-equiv],frameset,frame';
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
  // Makes live's children equal to fresh's, replacing only the stretch between the equal ones at
  // either end, and going down into a single changed element when its tag and attributes stayed.
  function patch(live, fresh, inHead) {
    var a = live.childNodes, b = fresh.childNodes;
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
    var before = endA < a.length ? a[endA] : null;
    var added = document.createDocumentFragment();
    for (i = 0; i < come.length; ++i) added.appendChild(document.adoptNode(come[i]));
    for (i = 0; i < gone.length; ++i) live.removeChild(gone[i]);
    live.insertBefore(added, before);
    return true;
  }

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
  // Elements after the change keep their place but their source lines moved.
  if (lineShift !== 0 && keptAfterLine >= 0) {
    var marked = document.querySelectorAll('[' + mark + ']');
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

} // namespace

QString inPlaceUpdateScript(const PreviewContent &content, const QUrl &address)
{
    // A text up to this size travels in the script, which is quickest; a bigger one is fetched
    // from the preview's own address, as for a load.
    constexpr qsizetype kLargestInScript = 2 * 1024 * 1024;
    const bool inScript = content.html.size() <= kLargestInScript;
    const QJsonArray arguments{inScript ? QJsonValue(QString::fromUtf8(content.html)) : QJsonValue(QJsonValue::Null),
                               address.toString(QUrl::FullyEncoded), content.keptAfterLine, content.lineShift};
    return QString::fromLatin1(kUpdate)
        .arg(QLatin1String(kSourceLineAttribute),
             QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
}

} // namespace velbrook
