/** @file pre.js  The page's part of the start-up, run before the game: the home directory
 *  from the browser's storage, and how sounds and pictures are read. */
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // The progress file lives in the home directory, kept in IndexedDB between visits.
  // The game and the page's tests find it in ENV.HOME.
  var home = ENV['HOME'] = ENV['HOME'] || '/home/web_user';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('vantrik-home');
  FS.syncfs(true, function(error) {
    if (error) err('Vantrik: the stored progress could not be read: ' + error);
    removeRunDependency('vantrik-home');
  });
});
// The sound loader (library.js) decodes the sounds itself when the game loads them, and
// streams the music: the package's sounds need no decoding as the page loads.
Module['noAudioDecoding'] = true;
