// The look the screens' geometry was drawn for: the dialog face and the stand-ins of the
// faces the screens name, frames that hide what lies under them, readable fields in a
// disabled frame, two-line button captions and picture buttons.
#include "support/TestServer.h"

#include "runtime/Controls.h"
#include "runtime/Form.h"
#include "runtime/Look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>

namespace {

class Pantalla : public rt::FormOf<Pantalla> {
public:
    Pantalla()
        : FormOf("Pantalla", "PANTALLA", 9000, 6000)
    {
        setBackColor(0xE0E0E0);
        Label1 = new rt::Label(this, "Label1", 120, 120, 6000, 3000);
        Label1->setBackColor(rt::vbRed);
        Frame1 = new rt::Frame(this, "Frame1", 600, 600, 4500, 3000, QStringLiteral("DATOS"));
        Text1 = new rt::TextBox(Frame1, "Text1", 120, 360, 2400, 315, QStringLiteral("PENDIENTE"));
        Text2 = new rt::TextBox(Frame1, "Text2", 120, 840, 2400, 315, QStringLiteral("FINALIZADO"));
        Combo1 = new rt::ComboBox(Frame1, "Combo1", 120, 1320, 2400, 315, rt::ComboBox::DropdownCombo);
        Combo1->setText(QStringLiteral("QUELMA"));
        Command1 = new rt::CommandButton(this, "Command1", 6300, 120, 1215, 495, QStringLiteral("IMPRIMIR DETALLES"));
        Command2 = new rt::CommandButton(this, "Command2", 6300, 720, 1215, 495);
    }
    rt::Label* Label1;
    rt::Frame* Frame1;
    rt::TextBox* Text1;
    rt::TextBox* Text2;
    rt::ComboBox* Combo1;
    rt::CommandButton* Command1;
    rt::CommandButton* Command2;
};

class Aspecto : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetProgram(); }
    void TearDown() override { testsupport::resetProgram(); }
};

TEST_F(Aspecto, CaraDelDialogoYSustitutas)
{
    Pantalla::get();
    const QFontInfo app(QApplication::font());
    EXPECT_EQ(app.family(), QStringLiteral("Liberation Sans"));
    EXPECT_NEAR(app.pointSizeF(), 8.25, 0.3);
    EXPECT_EQ(QFontInfo(Pantalla::get()->Text1->font()).family(), QStringLiteral("Liberation Sans"));

    struct Caso {
        const char* face;
        const char* drawnIn;
    };
    const Caso casos[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"ARIAL", "Liberation Sans"}, {"Arial", "Liberation Sans"},
        {"CALIBRI", "Carlito"},               {"Calibri", "Carlito"},        {"Trebuchet MS", "Liberation Sans"},
    };
    for (const Caso& c : casos) {
        QFont f(QString::fromLatin1(c.face));
        f.setPointSizeF(9.75);
        EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(c.drawnIn)) << c.face;
    }
    // A face a screen names on a control is the one it draws in.
    rt::TextBox* t = Pantalla::get()->Text2;
    t->setFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    EXPECT_EQ(QFontInfo(t->font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(QFontInfo(t->font()).bold());
}

TEST_F(Aspecto, ElMarcoTapaLoQueEstaDebajo)
{
    Pantalla* p = Pantalla::get();
    p->Show();
    const QImage img = p->grab().toImage();
    // Inside the frame, clear of its fields: the grey of the frame's panel, drawn from its
    // form's back colour, not the red label under it.
    const QPoint inside = p->Frame1->geometry().topLeft() + QPoint(rt::px(3000), rt::px(2400));
    ASSERT_TRUE(p->Label1->geometry().contains(inside));
    const QColor c = img.pixelColor(inside);
    EXPECT_LE(std::abs(c.red() - c.blue()), 8) << c.name().toStdString();
    EXPECT_GT(c.lightness(), 180) << c.name().toStdString();
    // Outside it the label shows.
    EXPECT_EQ(img.pixelColor(p->Label1->geometry().topLeft() + QPoint(5, 5)), QColor(255, 0, 0));
}

TEST_F(Aspecto, CamposDeUnMarcoDeshabilitado)
{
    Pantalla* p = Pantalla::get();
    p->Show();
    const QColor normal = p->Text1->palette().color(QPalette::Active, QPalette::Text);
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    ASSERT_NE(normal, grey);

    struct Caso {
        const char* what;
        bool frameOn;
        bool fieldOn;
        bool drawnNormal;  // Text1's disabled text in its normal colour
    };
    const Caso casos[] = {
        {"frame disabled", false, true, true},
        {"frame enabled again", true, true, true},
        {"field disabled on its own", true, false, false},
        {"field and frame disabled", false, false, false},
        {"field enabled, frame disabled", false, true, true},
        {"both enabled", true, true, true},
    };
    for (const Caso& c : casos) {
        p->Text1->setEnabled(c.fieldOn);
        p->Frame1->setEnabled(c.frameOn);
        EXPECT_EQ(p->Text1->isEnabled(), c.frameOn && c.fieldOn) << c.what;
        // The colours the field draws in now.
        const QPalette pal = p->Text1->palette();
        const QPalette::ColorGroup now = p->Text1->isEnabled() ? QPalette::Active : QPalette::Disabled;
        EXPECT_EQ(pal.color(now, QPalette::Text), c.drawnNormal ? normal : grey) << c.what;
        if (c.drawnNormal)
            EXPECT_EQ(pal.color(now, QPalette::Base), pal.color(QPalette::Active, QPalette::Base)) << c.what;
    }

    // In a disabled frame: no input, no focus, and the combo's text and a back colour set
    // meanwhile keep their normal look.
    p->Frame1->setEnabled(false);
    p->Text2->setBackColor(rt::vbInactiveTitleBar);
    EXPECT_EQ(p->Text2->palette().color(QPalette::Disabled, QPalette::Base), rt::vbColor(rt::vbInactiveTitleBar));
    EXPECT_EQ(p->Combo1->palette().color(QPalette::Disabled, QPalette::Text),
              p->Combo1->palette().color(QPalette::Active, QPalette::Text));
    p->Text2->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(p->Text2->hasFocus());
    p->Frame1->setEnabled(true);
    EXPECT_EQ(p->Text2->palette().color(QPalette::Active, QPalette::Base), rt::vbColor(rt::vbInactiveTitleBar));
    EXPECT_EQ(p->Text2->palette().color(QPalette::Disabled, QPalette::Text), grey);

    // A control disabled on its own keeps the platform's disabled look, readable.
    EXPECT_GT(grey.lightness(), 0);
    EXPECT_LT(grey.lightness(), 128);
}

// The rows of an image that hold dark (text) pixels.
QList<int> inkRows(const QImage& img, const QRect& r)
{
    QList<int> rows;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y).lightness() < 100) {
                rows << y;
                break;
            }
    return rows;
}

TEST_F(Aspecto, BotonDeDosLineas)
{
    Pantalla* p = Pantalla::get();
    p->Show();
    rt::CommandButton* b = p->Command1;
    const QImage img = b->grab().toImage();
    const QList<int> rows = inkRows(img, b->captionRect());
    ASSERT_FALSE(rows.isEmpty());
    // Two lines of text: ink over more than one line's height, and nothing cut at the
    // sides (no ink in the outermost columns of the caption's room).
    EXPECT_GT(rows.last() - rows.first(), b->fontMetrics().height());
    const QRect room = b->captionRect();
    for (int y = room.top(); y <= room.bottom(); ++y) {
        EXPECT_GE(img.pixelColor(room.left(), y).lightness(), 100) << y;
        EXPECT_GE(img.pixelColor(room.right(), y).lightness(), 100) << y;
    }
    // A short caption stays on one line.
    b->setCaption(QStringLiteral("OK"));
    const QList<int> one = inkRows(b->grab().toImage(), b->captionRect());
    ASSERT_FALSE(one.isEmpty());
    EXPECT_LE(one.last() - one.first(), b->fontMetrics().height());
}

TEST_F(Aspecto, BotonDeImagen)
{
    Pantalla* p = Pantalla::get();
    rt::setPicture(p->Command2, QStringLiteral("document-edit"), QStringLiteral("EDITAR"));
    EXPECT_FALSE(p->Command2->icon().isNull());
    EXPECT_EQ(p->Command2->toolTip(), QStringLiteral("EDITAR"));
    EXPECT_FALSE(p->Command2->icon().pixmap(p->Command2->iconSize()).isNull());
    EXPECT_LE(p->Command2->iconSize().height(), p->Command2->height());
    p->Show();
    // The picture draws: the button shows dark pixels where a blank one shows none.
    const QImage img = p->Command2->grab().toImage();
    EXPECT_FALSE(inkRows(img, img.rect().adjusted(3, 3, -3, -3)).isEmpty());
}

}  // namespace
