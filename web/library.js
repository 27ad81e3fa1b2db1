// JavaScript the browser build links in: the helpers SDL2's emscripten audio calls, which the
// linker only includes when something depends on them.
mergeInto(LibraryManager.library, {
    sixer_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
    sixer_link_sdl_helpers: function() {},
});
