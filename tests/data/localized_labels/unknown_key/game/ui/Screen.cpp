// Show fills the title by key lookup, Hide with literal text.
void Screen::Show() { title->text = LocalizatioManager::GetStringByKey("plya"); }
void Screen::Hide() { title->text = "Bye now"; }
