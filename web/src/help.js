// The help panel: the help file's topics as the core's reader hands them out (names, title, body),
// shown without ever setting HTML from text: a body is parsed into an inert document and only
// its plain elements are copied, their text as text; [[NAME]] and [[NAME|text]] become links.
const kElements = new Set(["P", "B", "I", "EM", "STRONG", "CODE", "PRE", "UL", "OL", "LI", "H1", "H2", "H3", "H4",
  "TABLE", "THEAD", "TBODY", "TR", "TD", "TH", "BR", "HR", "TT", "SPAN", "DIV"]);
const kLink = /\[\[([^\]|]+)(?:\|([^\]]+))?\]\]/g;

// Topics by each of their names, compared without regard to the case of A..Z.
export function indexTopics(topics) {
  const byName = new Map();
  for (const t of topics) for (const n of t.names) if (!byName.has(n.toUpperCase())) byName.set(n.toUpperCase(), t);
  return byName;
}

function linkedText(doc, text, byName, onLink) {
  const out = [];
  let last = 0;
  for (const m of text.matchAll(kLink)) {
    if (m.index > last) out.push(doc.createTextNode(text.slice(last, m.index)));
    const target = m[1].trim();
    const a = doc.createElement("a");
    a.href = "#help-" + encodeURIComponent(target);
    a.textContent = m[2] ?? byName.get(target.toUpperCase())?.title ?? target;
    a.addEventListener("click", (e) => {
      e.preventDefault();
      onLink(target);
    });
    out.push(a);
    last = m.index + m[0].length;
  }
  if (last < text.length) out.push(doc.createTextNode(text.slice(last)));
  return out;
}

function copyPlain(doc, from, to, byName, onLink) {
  for (const node of from.childNodes) {
    if (node.nodeType === 3) {
      to.append(...linkedText(doc, node.textContent, byName, onLink));
    } else if (node.nodeType === 1) {
      const plain = kElements.has(node.tagName);
      const copy = plain ? doc.createElement(node.tagName.toLowerCase()) : to;
      if (plain) to.append(copy);
      copyPlain(doc, node, copy, byName, onLink);
    }
  }
}

// Shows the topic in the container: its title as the heading, then its body.
export function renderTopic(container, heading, topic, byName, onLink) {
  const doc = container.ownerDocument;
  heading.textContent = topic.title || (topic.names[0] ?? "");
  container.textContent = "";
  const parsed = new DOMParser().parseFromString("<body>" + topic.body + "</body>", "text/html");
  copyPlain(doc, parsed.body, container, byName, onLink);
}
