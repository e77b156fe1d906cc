#include "LookCheck.h"

#include "runtime/Controls.h"
#include "runtime/FlexGrid.h"
#include "runtime/FlexGridModel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>

#include <cmath>

namespace look {

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Caption: return "caption cut";
    case Kind::Value: return "value cut";
    case Kind::Outside: return "past frame or window";
    case Kind::SeeThrough: return "frame shows through";
    case Kind::Pale: return "pale disabled field";
    case Kind::Covered: return "control covered by a frame";
    case Kind::Unreachable: return "click at its centre reaches another";
    }
    return "?";
}

double contrast(const QColor& a, const QColor& b)
{
    auto lum = [](const QColor& c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    double la = lum(a), lb = lum(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

namespace {

QString plain(QString t)
{
    // A single "&" marks the access key and is not drawn.
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    return t;
}

bool isControl(const QWidget* w)
{
    return dynamic_cast<const rt::Events*>(w) != nullptr;
}

// True when text drawn with `flags` in `room` needs more than it.
bool overflows(const QFontMetrics& fm, const QRect& room, int flags, const QString& text)
{
    const QRect need = fm.boundingRect(room, flags, text);
    // Capitals and figures keep clear of the descent: a line may end in it.
    return need.width() > room.width() || need.height() > room.height() + fm.descent();
}

void captions(QWidget* w, QList<Fault>& out)
{
    const QFontMetrics fm(w->font());
    auto add = [&](const QString& text) { out.append({Kind::Caption, w->objectName(), text}); };
    if (auto* b = dynamic_cast<rt::CommandButton*>(w)) {
        if (b->text().isEmpty()) return;
        QRect room = b->captionRect();
        if (!b->icon().isNull()) room.setLeft(room.left() + b->iconSize().width() + 4);
        if (overflows(fm, room, rt::CommandButton::kCaptionFlags, b->text())) add(plain(b->text()));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || l->pixmap().cacheKey() != 0) return;
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        if (overflows(fm, l->contentsRect(), flags, l->text())) add(l->text());
    } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty()) return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        const QRect room = w->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                                      &opt, w);
        if (fm.horizontalAdvance(plain(b->text())) > room.width()) add(plain(b->text()));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty()) return;
        // The title starts a few pixels in from the frame's left.
        if (fm.horizontalAdvance(plain(g->title())) + 8 > g->width()) add(plain(g->title()));
    }
}

void values(QWidget* w, QList<Fault>& out)
{
    auto add = [&](const QString& text) { out.append({Kind::Value, w->objectName(), text}); };
    if (auto* g = dynamic_cast<rt::FlexGrid*>(w)) {
        const QFontMetrics plainFm(g->font());
        QFont boldF = g->font();
        boldF.setBold(true);
        const QFontMetrics boldFm(boldF);
        const rt::FlexGridModel* m = g->gridModel();
        for (int c = 0; c < g->Cols(); ++c) {
            if (g->isColumnHidden(c) || g->columnWidth(c) <= 0) continue;
            const int room = g->columnWidth(c) - 2 * rt::FlexGrid::kCellMargin;
            for (int r = 0; r < std::min(g->Rows(), 500); ++r) {
                const QString t = g->TextMatrix(r, c);
                if (t.isEmpty()) continue;
                const QVariant f = m->data(m->index(r, c), Qt::FontRole);
                const QFontMetrics& fm = f.isValid() && f.value<QFont>().bold() ? boldFm : plainFm;
                if (fm.horizontalAdvance(t) > room) {
                    add(QStringLiteral("column %1: \"%2\"").arg(c).arg(t));
                    break;
                }
            }
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->displayText().isEmpty() || e->echoMode() != QLineEdit::Normal) return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect cr = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins tm = e->textMargins();
        // The field keeps two pixels clear each side of its text.
        const int room = cr.width() - tm.left() - tm.right() - 4;
        if (e->fontMetrics().horizontalAdvance(e->displayText()) > room) add(e->displayText());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->currentText().isEmpty()) return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        if (c->fontMetrics().horizontalAdvance(c->currentText()) > room.width() - 4) add(c->currentText());
    }
}

// A control placed past its frame or window is cut there; more than a pixel counts.
void outside(QWidget* w, QList<Fault>& out)
{
    QWidget* p = w->parentWidget();
    if (!p) return;
    const QRect g = w->geometry();
    const QRect room = p->rect().adjusted(-1, -1, 1, 1);
    if (!room.contains(g))
        out.append({Kind::Outside, w->objectName(),
                    QStringLiteral("%1,%2 %3x%4 in %5 %6x%7")
                        .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                        .arg(p->objectName()).arg(p->width()).arg(p->height())});
}

// A frame that paints no background over a visible sibling lower in the stack.
void seeThrough(QWidget* w, QList<Fault>& out)
{
    auto* g = qobject_cast<QGroupBox*>(w);
    if (!g || g->autoFillBackground()) return;
    QWidget* p = g->parentWidget();
    if (!p) return;
    for (QObject* o : p->children()) {
        if (o == g) break;
        auto* s = qobject_cast<QWidget*>(o);
        if (!s || s->isWindow() || !s->isVisible()) continue;
        if (s->geometry().intersects(g->geometry())) {
            out.append({Kind::SeeThrough, g->objectName(), s->objectName()});
            return;
        }
    }
}

void pale(QWidget* w, QList<Fault>& out)
{
    if (w->isEnabled()) return;
    QString text;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->displayText();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        text = t->toPlainText();
    else
        return;
    if (text.trimmed().isEmpty()) return;
    const QPalette pal = w->palette();
    const QColor fore = pal.color(QPalette::Disabled, QPalette::Text);
    const QColor back = pal.color(QPalette::Disabled, QPalette::Base);
    if (contrast(fore, back) < 3.0)
        out.append({Kind::Pale, w->objectName(), QStringLiteral("%1 on %2").arg(fore.name(), back.name())});
}

bool isPanel(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w);
}

// An enabled control partly under a frame or panel stacked over it (a sibling of the
// control or of one of its containers): part of it shows and the rest cannot be read or
// clicked. A control wholly under a panel is hidden by it, as a panel shown over a list
// means to.
void covered(QWidget* w, QList<Fault>& out)
{
    if (isPanel(w) || !w->isEnabled()) return;
    QWidget* x = w;
    QRect r = w->rect();  // the part of the control its containers let show, in x's parent
    while (!x->isWindow()) {
        QWidget* p = x->parentWidget();
        if (!p) return;
        r = r.translated(x->pos()) & p->rect();
        if (r.isEmpty()) return;
        const QObjectList& stack = p->children();  // from the bottom of the stack up
        for (qsizetype i = stack.indexOf(x) + 1; i < stack.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(stack.at(i));
            if (!s || s->isWindow() || !s->isVisibleTo(p) || !isPanel(s)) continue;
            const QRect under = s->geometry() & r;
            if (under.isEmpty()) continue;
            if (under == r) return;
            out.append({Kind::Covered, w->objectName(),
                        QStringLiteral("under %1 by %2x%3").arg(s->objectName()).arg(under.width()).arg(under.height())});
            return;
        }
        x = p;
    }
}

// True when a frame or panel stacked over `w` (a sibling of it or of one of its
// containers) hides the whole of what its containers let show: a reader does not see it.
bool hiddenUnderPanel(QWidget* w)
{
    QWidget* x = w;
    QRect r = w->rect();
    while (!x->isWindow()) {
        QWidget* p = x->parentWidget();
        if (!p) return false;
        r = r.translated(x->pos()) & p->rect();
        if (r.isEmpty()) return false;
        const QObjectList& stack = p->children();
        for (qsizetype i = stack.indexOf(x) + 1; i < stack.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(stack.at(i));
            if (!s || s->isWindow() || !s->isVisibleTo(p) || !isPanel(s)) continue;
            if ((s->geometry() & r) == r) return true;
        }
        x = p;
    }
    return false;
}

// An enabled control a reader sees whose centre a click does not reach: the widget the
// window finds there (what a press at that spot is given to) is neither the control nor
// inside it. A label's centre is that of the caption it draws; a frame's own face takes
// no click (what it holds is checked control by control); a control a panel wholly hides
// is not seen, as a panel shown over a list means.
void unreachable(QWidget* window, QWidget* w, QList<Fault>& out)
{
    if (isPanel(w) || !w->isEnabled() || hiddenUnderPanel(w)) return;
    QPoint at = w->rect().center();
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && l->pixmap().cacheKey() == 0) {
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        at = (l->fontMetrics().boundingRect(l->contentsRect(), flags, l->text()) & l->rect()).center();
    }
    const QPoint centre = w->mapTo(window, at);
    QWidget* hit = window->childAt(centre);
    if (hit == w || (hit && w->isAncestorOf(hit))) return;
    out.append({Kind::Unreachable, w->objectName(),
                hit ? QStringLiteral("reaches %1").arg(hit->objectName().isEmpty()
                                                          ? QString::fromLatin1(hit->metaObject()->className())
                                                          : hit->objectName())
                    : QStringLiteral("reaches nothing")});
}

}  // namespace

QList<Fault> faultsOf(QWidget* window, QSize screen)
{
    QList<Fault> out;
    if (window->width() > screen.width() || window->height() > screen.height())
        out.append({Kind::Outside, window->objectName(),
                    QStringLiteral("window %1x%2").arg(window->width()).arg(window->height())});
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!isControl(w) || !w->isVisibleTo(window)) continue;
        captions(w, out);
        values(w, out);
        outside(w, out);
        seeThrough(w, out);
        pale(w, out);
        covered(w, out);
        unreachable(window, w, out);
    }
    return out;
}

}  // namespace look
