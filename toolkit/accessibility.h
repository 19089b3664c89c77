// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader needs beyond Qt's own accessibility, with nothing on screen changed:
// windows that report themselves as frames, edit fields whose text is read whole, a way to
// say what happened where no focused control says it, and a window that was activated before
// Qt reached the accessibility bus, reported once it does.

class QLineEdit;
class QString;
class QWidget;

// Once per process, after the Qt application exists.
void InstallAccessibility();

// A top-level window: reported as a frame, as desktops expect of one, not as a filler.
void MarkAsWindow(QWidget* window);

// Reported as Qt reports a line edit, except that its text is one attribute run: Qt 6.4 gives an
// empty run at every offset, which Orca 43 joins into a range one character short, so it cuts
// the last letter of every name it reads back.
void MarkAsEditField(QLineEdit* edit);

// Has a screen reader speak text at once: an announcement of window where Qt has announcement
// events (6.8 on), else a notification that shows. Nothing is shown, and nothing is made while
// no assistive technology has turned Qt's accessibility on.
void Announce(QWidget* window, const QString& text);
bool HasAnnouncementEvents();
// The notification alone, which Orca 43 and 48 speak and Orca 51 passes over.
void ShowNotification(QWidget* window, const QString& text);

// For tests on a platform without an accessibility bridge (offscreen), where Qt's accessibility
// cannot be turned on: announce as if an assistive technology listened.
void AssumeAssistiveTechnology(bool assumed);
