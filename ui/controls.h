// The main window's controls, by the names of the window layout. Standard
// C++ only, so that the skin's decisions build and test without Windows.
#pragma once

namespace ui {

// The wizard's pages, numbered as the page container 选择夹EX1 numbers them.
enum class Page { Start = 1, Progress = 2, Custom = 3, Finish = 4 };
constexpr int PageNumber(Page page) { return static_cast<int>(page); }

enum class ControlId {
    超级按钮EX_快速安装,
    超级按钮EX_自定义安装,
    标签EX1,
    标签EX_进度,
    进度条EX1,
    安装到标签,
    编辑框EX_安装目录,
    选择按钮,
    选择按钮2,
    选择按钮1,
    选择框EX_快捷方式,
    选择框EX_立即运行,
    选择框EX_开始菜单,
    按钮EX1,
    // One-line notices of the custom page (a folder text that names no place)
    // and of the finish page (what could not be made); empty unless needed.
    安装目录提示,
    完成提示,
};

}  // namespace ui
