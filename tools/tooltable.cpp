/*
 * tooltable.cpp - ToolTable and its WIN.INI section, the program's only
 * persistent state.
 */
#include <windows.h>
#include "orvo.h"

/* Keys Tool0 to Tool9 of this section hold the tools (ORDER TOOLS); other
 * keys of the section are left alone. */
static const char szToolSection[] = "Orvo RuvirEdids";

/* Loads all ten tools. A missing section or key reads as the empty value,
 * an empty tool, whose run-minimized flag keeps what it was. */
void ReadTools(void) {
    char szKey[TOOL_KEY_SIZE];
    char szValue[TOOL_VALUE_SIZE];
    WORD i;

    for (i = 0; i < MAX_TOOLS; i++) {
        MakeToolKey(szKey, i);
        szValue[0] = '\0';
        GetProfileString(szToolSection, szKey, "", szValue, TOOL_VALUE_SIZE - 1);
        ParseToolValue(szValue, toolNames[i], TOOL_NAME_SIZE, toolCommands[i], TOOL_COMMAND_SIZE,
                       &toolMinimized[i]);
    }
}

/* Stores all ten tools, also those that did not change.
 * format: Tool<i>=Name[:],Command (see FormatToolValue); a tool without
 * a name is written as Tool<i>= , the key kept with an empty value. */
void WriteTools(void) {
    char szKey[TOOL_KEY_SIZE];
    char szValue[TOOL_VALUE_SIZE];
    WORD i;

    for (i = 0; i < MAX_TOOLS; i++) {
        MakeToolKey(szKey, i);
        FormatToolValue(szValue, TOOL_VALUE_SIZE, toolNames[i], toolCommands[i], toolMinimized[i]);
        WriteProfileString(szToolSection, szKey, szValue);
    }
}
