#pragma once
// Enlister's texts, shown as they are: the program speaks Japanese. The source is UTF-8.

namespace zx {

inline constexpr char kDialogCaption[] = "Zentrix for E10A-USB の登録";   // dialog 102
inline constexpr char kHewLabel[] = "High-performance Embedded Workshop のインストール場所";   // label above edit 1000
inline constexpr char kToolLabel[] = "Zentrix for E10A-USB のインストール場所";   // label above edit 1001
inline constexpr char kBrowseText[] = "参照...";   // buttons 1002 and 1003
inline constexpr char kRegisterText[] = "登録";   // button 1
inline constexpr char kCancelText[] = "キャンセル";   // button 2
inline constexpr char kQuestionCaption[] = "登録確認";   // question at start
inline constexpr char kQuestionText[] = "Zentrix for E10A-USB を HEW に登録しますか？";
inline constexpr char kBrowseHewTitle[] = "High-performance Embedded Workshop の場所を指定してください。";   // folder browser for HEW
inline constexpr char kBrowseToolTitle[] = "Zentrix for E10A の場所を指定してください。";   // folder browser for the toolkit
inline constexpr char kDoneCaption[] = "登録完了";   // success and failure messages
inline constexpr char kSucceededText[] = "High-performance Embedded Workshop に登録しました。";
inline constexpr char kFailedText[] = "High-performance Embedded Workshop に登録できませんでした。";
inline constexpr char kAboutMenuText[] = "バージョン情報 Enlister(&A)...";   // string 101, the About item
inline constexpr char kAboutCaption[] = "バージョン情報 Enlister";   // dialog 100
inline constexpr char kAboutProduct[] = "Enlister Version";   // followed by the version, "1.0"

} // namespace zx
