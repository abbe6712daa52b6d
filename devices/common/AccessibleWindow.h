#pragma once
// A window's accessible description made from its model when a screen reader asks for it, never
// at a step: a step only reports that the description changed, and only while assistive
// technology listens and the window is shown.

#include <QString>
#include <functional>

class QWidget;

namespace ferrule {

// From now on the window's accessible description is describe()'s text at the time it is read.
void SetAccessibleDescriber(QWidget* window, std::function<QString()> describe);
// The window's description may read differently now: tells assistive technology, when it listens.
void ReportDescriptionChanged(QWidget* window);

} // namespace ferrule
