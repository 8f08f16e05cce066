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

/* Stores one tool, the one just saved, under its key.
 * format: Tool<i>=Name[:],Command (see FormatToolValue); a tool without
 * a name is written as Tool<i>= , the key kept with an empty value.
 * The other keys are not written: the names in ToolTable are fitted to
 * their buttons, and the values in WIN.INI may hold more than the table
 * does, so writing them back would change what the user stored. */
void WriteTool(WORD wTool) {
    char szKey[TOOL_KEY_SIZE];
    char szValue[TOOL_VALUE_SIZE];

    MakeToolKey(szKey, wTool);
    FormatToolValue(szValue, TOOL_VALUE_SIZE, toolNames[wTool], toolCommands[wTool],
                    toolMinimized[wTool]);
    WriteProfileString(szToolSection, szKey, szValue);
}
