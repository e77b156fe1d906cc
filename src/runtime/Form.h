// Screens: one global instance per screen class, created and loaded on first use,
// destroyed by unload(); modal display through a local event loop.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>

class QEventLoop;

namespace rt {

class Form : public QWidget {
public:
    Form(const char* name, const QString& caption, int widthTwips, int heightTwips);
    ~Form() override;

    // The screen's own handlers.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Set cancel to non-zero to keep the screen loaded.
    virtual void Form_Unload(int& cancel) { (void)cancel; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }
    void setBackColor(quint32 vbColor);

    // Shows the screen without blocking (VB "Show").
    void Show();
    // Shows the screen modally: returns when it is hidden or unloaded (VB "Show vbModal").
    void ShowModal();
    void Hide();
    // Unloads the screen: its handler runs, the window closes and the global instance
    // is forgotten, so the next use loads a fresh one. Returns false when cancelled.
    bool Unload();
    bool isModalShown() const { return loop_ != nullptr; }
    void setMaximized(bool on) { maximized_ = on; }

    // Every loaded screen, in load order.
    static QList<Form*> loadedForms();
    // Unloads every loaded screen except those listed.
    static void unloadAll(const QList<Form*>& keep = {});

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void runLoad();
    // Drops a screen whose load failed: forgotten, hidden and deleted, no handler runs.
    void discard();
    virtual void forget() = 0;

private:
    // A screen larger than the screen it opens on scrolls (its controls keep their places).
    void fitScreen();
    QMargins frameMargins();
    QEventLoop* loop_ = nullptr;
    bool unloading_ = false;
    bool maximized_ = false;
    bool placed_ = false;
    bool fitted_ = false;
};

// Base of every screen class: `class Lanz_Gasto : public rt::FormOf<Lanz_Gasto>`.
// get() loads the screen (hidden) on first use and returns the instance. When Form_Load
// throws, get() throws the same error and the screen is not loaded. Two screens built on
// one shared base (itself a Form) name it second: FormOf<Screen, SharedBase>.
template <class T, class Base = Form>
class FormOf : public Base {
public:
    using Base::Base;
    static T* get()
    {
        if (!inst_) {
            T* f = new T;
            inst_ = f;
            // A load that fails leaves nothing behind: the half-built screen is unloaded
            // (without its closing handler) and the next use loads it afresh.
            try {
                f->runLoad();
            } catch (...) {
                f->discard();
                throw;
            }
        }
        return inst_;
    }
    static bool isLoaded() { return inst_ != nullptr; }
    static T* peek() { return inst_; }
    ~FormOf() override
    {
        if (inst_ == this) inst_ = nullptr;
    }

protected:
    void forget() override
    {
        if (inst_ == this) inst_ = nullptr;
    }

private:
    static inline T* inst_ = nullptr;
};

// Ends the program at once: no screen's closing handler runs. Tests replace the action.
void End();
void setEndAction(std::function<void()> action);

// The screen's width and height in twips (the main window places panels from it).
int ScreenWidth();
int ScreenHeight();

}  // namespace rt
