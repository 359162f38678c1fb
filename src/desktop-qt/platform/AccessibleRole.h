// The role assistive tools (AT-SPI on Linux) are told for a widget when the
// one Qt infers from its class says too little: a plain QWidget made a
// top-level window reads as a "filler", a widget that paints a picture as
// one too.
#pragma once

#include <QAccessible>

class QWidget;

// From now on widget reads as role, with its accessible name, description
// and children as Qt gives them. Call it before anything asks for the
// widget's accessible interface (right after creating it): Qt keeps the
// interface it made first.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);
