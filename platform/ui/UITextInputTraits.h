/*
 * Scoped enums whose first entry is zero and whose later entries count up by one. Inserting or
 * reordering entries therefore changes the numbers.
 */
#pragma once
// What a text input asks of its keyboard, in the platform's numbering.

enum class UIKeyboardType {
  Default = 0,
  ASCIICapable,
  NumbersAndPunctuation,
  URL,
  NumberPad,
  PhonePad,
  NamePhonePad,
  EmailAddress,
  DecimalPad,
  Twitter,
  WebSearch,
};

enum class UIReturnKeyType { Default = 0, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

enum class UITextFieldViewMode { Never = 0, WhileEditing, UnlessEditing, Always };

enum class UITextBorderStyle { None = 0, Line, Bezel, RoundedRect };

enum class UITextAutocapitalizationType { None = 0, Words, Sentences, AllCharacters };

enum class UITextAutocorrectionType { Default = 0, No, Yes };
