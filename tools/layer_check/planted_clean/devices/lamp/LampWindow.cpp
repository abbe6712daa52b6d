#include "devices/lamp/LampWindow.h"
#include <QtGui/QPainter>
#include "LampWindow.moc"
