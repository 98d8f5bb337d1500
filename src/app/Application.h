#pragma once

class QApplication;

// What the program sets up before its first window: the Chinese locale and the toolkit's own
// texts in Chinese (file dialogs, message-box buttons, the text boxes' menus), its names, its
// font and the one icon of every window and message box. True when the toolkit's Chinese
// texts were found.
bool configureApplication(QApplication& app);
