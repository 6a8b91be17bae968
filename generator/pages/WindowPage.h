#pragma once

#include <QWidget>

namespace kelvora {

// One tab page of the main window. It stays empty until first needed, so the window shows
// sooner; then it fills itself once.
class WindowPage : public QWidget {
    Q_OBJECT

public:
    explicit WindowPage(QWidget* parent) : QWidget(parent) {}

    // Fills the page the first time; controls made inside a page on screen are shown.
    void Ensure();
    bool Built() const { return built_; }

signals:
    // The page has just been filled.
    void built();

protected:
    virtual void Build() = 0;

private:
    bool built_ = false;
};

}  // namespace kelvora
