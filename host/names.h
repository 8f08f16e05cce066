// Symbolic names for what the transcript shows: messages and, where
// Windows has names for them, their parameters (SC_MINIMIZE, SW_SHOWNORMAL,
// VK_RETURN...).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <windows.h>

namespace orvo {

using Json = nlohmann::ordered_json;

// The message's name. Control messages share their numbers (WM_USER + n)
// between the control classes, so the class of the window they go to
// picks the name: "BUTTON" gives BM_..., "EDIT" EM_..., "LISTBOX" LB_...,
// "COMBOBOX" CB_..., a dialog DM_...; otherwise "WM_USER+n".
std::string messageName(UINT msg, const std::string& targetClass);

// wParam and lParam of a message: a name where Windows has one (a system
// command, a show command, a scroll code, a virtual key, a hit-test code,
// TRUE or FALSE), "(pointer)" for an lParam that carries one, the text of
// WM_SETTEXT, or else the number.
Json wParamValue(UINT msg, WPARAM wParam);
Json lParamValue(UINT msg, LPARAM lParam, const std::string& text);

std::string showCommandName(UINT show);     // "SW_SHOWMINIMIZED", or the number
std::string sysCommandName(WPARAM command); // "SC_CLOSE", "SC_MOVE+2", or the number
std::string virtualKeyName(WORD vk);        // "VK_RETURN", "VK_A", or the number
std::string hitTestName(int code);          // "HTCAPTION", or the number

} // namespace orvo
