#pragma once
// The program's zoom: one percent for every window, 100% to 300% in steps of 25%, changed live by
// the three items at the end of the View menu ("Zoom &In" with Ctrl++ and Ctrl+=, "Zoom &Out" with
// Ctrl+-, "&Actual Size" with Ctrl+0, in any of the program's windows) and by Ctrl + mouse wheel
// over any of them, one step per 120 wheel units. An application-wide event filter takes every
// Ctrl + wheel, so that no text view zooms its own text. Menus, hints, message boxes and dialogs
// follow through the application font; the windows' own layouts are zoomed by whoever listens to
// percentChanged.

#include <QFont>
#include <QObject>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace ferrule {

class Zoom : public QObject {
    Q_OBJECT
public:
    static constexpr int kWheelStep = 120; // wheel units of one zoom step

    // Adds the three items at the end of the menu; their shortcuts work in every window of the program.
    explicit Zoom(QMenu* viewMenu);
    ~Zoom() override;
    Zoom(const Zoom&) = delete;
    Zoom& operator=(const Zoom&) = delete;

    [[nodiscard]] int percent() const { return percent_; }
    // A percent of the range (100..300, a multiple of 25), at most the largest step that fits; any
    // other leaves the zoom as it is.
    void setPercent(int percent);
    void zoomIn();     // one step up, to the largest step that fits at most
    void zoomOut();    // one step down, to 100% at least
    void actualSize(); // 100%

    // The largest step at which the main window fits its screen; without it, 300.
    std::function<int()> largestPercent;
    [[nodiscard]] int limit() const;
    // Zoom In enabled below the limit, and the percent in Actual Size's caption.
    void updateActions();

    QAction* zoomInAction;     // disabled at 300% and at the largest step that fits
    QAction* zoomOutAction;    // disabled at 100%
    QAction* actualSizeAction; // "&Actual Size", "&Actual Size (150%)" away from 100%

signals:
    // After the application font: the windows' layouts at the new percent.
    void percentChanged(int percent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyApplicationFont();

    int percent_ = 100;
    int wheelUnits_ = 0; // turned since the last step, less than one step either way
    // The application's fonts at 100%, kept at the first change: the default one and those the
    // platform gave classes of widgets (menus, hints, message boxes, ...).
    struct Fonts {
        QFont base;
        std::vector<std::pair<const char*, QFont>> classes;
    };
    std::optional<Fonts> fonts100_;
};

} // namespace ferrule
