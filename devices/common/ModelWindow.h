#pragma once
// The shape every picture window of a device shares: it shows one model, its caption and help topic
// are the window class's kCaption and kHelpTopic, and its whole picture is the class's static
// paint(painter, model), which the window's static paint and the render tool use as well.

#include <QColor>
#include <QSize>
#include <QString>

#include "devices/common/DeviceWindow.h"

class QPainter;
class QWidget;

namespace ferrule {

// Window is the device's window class, Model its model (const when the window only reads it).
template <typename Window, typename Model>
class ModelWindow : public PictureWindow {
protected:
    ModelWindow(Model& model, QWidget* parent, QSize client, QColor background, QSize pictureSize)
        : PictureWindow(parent, QString::fromLatin1(Window::kCaption), client, background, pictureSize,
                        Window::kHelpTopic),
          model_(model) {}

    void paintPicture(QPainter& p) override { Window::paint(p, model_); }

    Model& model_;
};

} // namespace ferrule
