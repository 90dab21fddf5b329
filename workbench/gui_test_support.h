// What the workbench's Qt tests share: finding a named child widget.
#ifndef VELDOR_WORKBENCH_GUI_TEST_SUPPORT_H_
#define VELDOR_WORKBENCH_GUI_TEST_SUPPORT_H_

#include <QWidget>
#include <QtGlobal>

namespace veldor {

// The child of |parent| named |name|; a test that lacks it cannot go on.
template <typename T>
T* ChildNamed(QWidget& parent, const char* name) {
  T* widget = parent.findChild<T*>(name);
  if (widget == nullptr) qFatal("no child %s", name);
  return widget;
}

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_GUI_TEST_SUPPORT_H_
