#include "workbench/SourceEditor.h"

#include "workbench/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <array>

namespace ferrule {

namespace {

constexpr QChar kBlockBreak = QChar::ParagraphSeparator; // a line break inside the document

// Colours each line as the tokenizer cuts it: the same scanner, so the colours never disagree with
// what the assembler reads.
class SourceHighlighter : public QSyntaxHighlighter {
public:
    explicit SourceHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
        for (size_t k = 0; k < formats_.size(); ++k)
            formats_[k].setForeground(SourceEditor::ColourOf(static_cast<PieceKind>(k)));
    }

protected:
    void highlightBlock(const QString& text) override {
        // One byte per character, as the line is saved; other characters become '?'.
        const QByteArray bytes = text.toLatin1();
        for (const SourcePiece& p :
             CutSourceLine(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
            if (p.kind != PieceKind::Separator && p.kind != PieceKind::Other)
                setFormat(p.start, p.length, formats_[static_cast<size_t>(p.kind)]);
    }

private:
    std::array<QTextCharFormat, 8> formats_;
};

class Gutter : public QWidget {
public:
    explicit Gutter(SourceEditor* editor) : QWidget(editor), editor_(editor) {
        setObjectName(QStringLiteral("gutter"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent* event) override { editor_->paintGutter(event); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const int line = editor_->lineAt(static_cast<int>(event->position().y()));
        if (line >= 0) editor_->toggleBreakpoint(line);
        event->accept();
    }

private:
    SourceEditor* editor_;
};

} // namespace

QColor SourceEditor::ColourOf(PieceKind kind) { return SyntaxColour(CurrentTheme(), kind); }

SourceEditor::SourceEditor(QWidget* parent) : QPlainTextEdit(parent), gutter_(new Gutter(this)) {
    connect(document(), &QTextDocument::contentsChange, this, &SourceEditor::contentsChanged);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &SourceEditor::updateGutterWidth);
    // The gutter shows line numbers and marks, which a new selection or a change inside a line
    // leaves as they are: it is repainted when the lines move under it, not at every step.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        const int first = firstVisibleBlock().blockNumber();
        const int offset = static_cast<int>(contentOffset().y());
        if (dy != 0) {
            gutter_->scroll(0, dy);
        } else if (first != gutterFirstLine_ || offset != gutterOffset_) {
            gutter_->update();
        }
        gutterFirstLine_ = first;
        gutterOffset_ = offset;
    });
    setColouring(true);
    updateGutterWidth();
}

// ---- Text changes -----------------------------------------------------------------------------------

// The document reports a change of its colours as a change of the text with as many characters
// removed as added; only a change of the characters themselves is an edit. The marks follow it.
void SourceEditor::contentsChanged(int position, int removed, int added) {
    QTextDocument* doc = document();
    const int end = doc->characterCount() - 1; // the text without the document's final break
    position = qBound(0, position, end);
    added = qBound(0, added, end - position);
    removed = qBound(0, removed, static_cast<int>(shadow_.size()) - position);
    QTextCursor c(doc);
    c.setPosition(position);
    c.setPosition(position + added, QTextCursor::KeepAnchor);
    const QString now = c.selectedText();
    const QStringView before = QStringView(shadow_).mid(position, removed);
    if (before == now) return;
    LineEdit e;
    const QTextBlock first = doc->findBlock(position);
    e.line = first.blockNumber();
    e.headKept = position > first.position();
    e.removedBreaks = static_cast<int>(before.count(kBlockBreak));
    e.addedBreaks = static_cast<int>(now.count(kBlockBreak));
    const QTextBlock last = doc->findBlock(position + added);
    e.tailKept = position + added < last.position() + last.length() - 1;
    shadow_.replace(position, removed, now);
    const std::set<int> marksBefore = marks_.lines();
    // The marks before each step of the document's undo history, so that undoing a step that took
    // marked lines away gives them back with their marks. Loading a text clears the history (and no
    // redo is left then), which drops the marks kept.
    const int steps = doc->availableUndoSteps();
    const bool undone = steps < undoSteps_ && doc->isRedoAvailable();
    if (steps < undoSteps_ && !doc->isRedoAvailable()) marksBeforeStep_.clear();
    if (steps > undoSteps_) {
        marksBeforeStep_.erase(marksBeforeStep_.lower_bound(undoSteps_), marksBeforeStep_.end());
        marksBeforeStep_[undoSteps_] = marksBefore;
    }
    undoSteps_ = steps;
    marks_.edited(e);
    if (undone)
        if (const auto kept = marksBeforeStep_.find(steps); kept != marksBeforeStep_.end()) marks_.add(kept->second);
    if (marks_.lines() != marksBefore) emit breakpointsChanged();
    gutter_->update();
    emit sourceEdited();
}

// ---- Breakpoints ------------------------------------------------------------------------------------

void SourceEditor::toggleBreakpoint(int line) {
    if (line < 0 || line >= blockCount()) return;
    marks_.toggle(line);
    gutter_->update();
    emit breakpointsChanged();
}

void SourceEditor::clearBreakpoints() {
    if (marks_.empty()) return;
    marks_.clear();
    gutter_->update();
    emit breakpointsChanged();
}

void SourceEditor::moveBreakpointsToCode(const std::vector<int>& codeLines) {
    if (!marks_.moveToCode(codeLines)) return;
    gutter_->update();
    emit breakpointsChanged();
}

int SourceEditor::lineAt(int y) const {
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingGeometry(block).translated(contentOffset());
        if (r.top() > y) break;
        if (block.isVisible() && y < r.bottom()) return block.blockNumber();
    }
    return -1;
}

// ---- Looks ------------------------------------------------------------------------------------------

void SourceEditor::setLineNumbersShown(bool on) {
    lineNumbers_ = on;
    updateGutterWidth();
    gutter_->update();
}

void SourceEditor::setColouring(bool on) {
    if (on == colouring()) return;
    if (on) {
        highlighter_ = new SourceHighlighter(document());
    } else {
        delete highlighter_; // the colours go with it
        highlighter_ = nullptr;
    }
}

// The mark column (as wide as a line is high), then the line numbers with a small margin.
int SourceEditor::gutterWidth() const {
    const QFontMetrics m(font());
    int width = m.height();
    if (lineNumbers_) {
        const int digits = QString::number(qMax(1, blockCount())).size();
        width += m.horizontalAdvance(QLatin1Char('9')) * qMax(2, digits) + 6;
    }
    return width;
}

void SourceEditor::updateGutterWidth() {
    gutter_->update();                          // the lines below an added or removed one have new numbers
    setViewportMargins(gutterWidth(), 0, 0, 0); // the room comes from the text area
    const QRect r = contentsRect();
    gutter_->setGeometry(r.left(), r.top(), gutterWidth(), viewport()->height());
}

void SourceEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    updateGutterWidth();
}

void SourceEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateGutterWidth();
}

void SourceEditor::paintGutter(QPaintEvent* event) {
    QPainter p(gutter_);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    p.setFont(font());
    const QFontMetrics m(font());
    const int markSize = qMax(4, m.height() - 6);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingGeometry(block).translated(contentOffset());
        if (r.top() > event->rect().bottom()) break;
        if (!block.isVisible() || r.bottom() < event->rect().top()) continue;
        const int top = static_cast<int>(r.top());
        const int lineHeight = m.height();
        if (marks_.contains(block.blockNumber())) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(kMarkColour);
            p.drawEllipse(QRect((lineHeight - markSize) / 2, top + (lineHeight - markSize) / 2, markSize, markSize));
        }
        if (lineNumbers_) {
            p.setPen(GutterTextColour(CurrentTheme()));
            p.drawText(QRect(lineHeight, top, gutter_->width() - lineHeight - 4, lineHeight),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(block.blockNumber() + 1));
        }
    }
}

} // namespace ferrule
