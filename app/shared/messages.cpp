/*
 * Builds a numbered message's text from the active language tables and shows it as a stop box
 * titled with the tables' caption; numbers outside the table show nothing.
 */
#include "app/shared/messages.h"

#include "app/shared/language.h"

namespace halvard {

std::u16string MessageText(int number, std::u16string_view extra) {
  if (number < 0 || number >= kMessageCount) return {};
  std::u16string text(ActiveLanguage().Message(number));
  text += extra;
  return text;
}

void MessageBoxMessages::ShowMessage(int number, std::u16string_view extra) {
  if (number < 0 || number >= kMessageCount) return;
  box_.ShowStop(MessageText(number, extra), ActiveLanguage().Caption());
}

}  // namespace halvard
