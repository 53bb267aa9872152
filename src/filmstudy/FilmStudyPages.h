#pragma once

class PageRegistry;

// The film-study library's page for the main window.
namespace FilmStudyPages {
void registerAll(PageRegistry &registry);
} // namespace FilmStudyPages
