' A server that goes away in the middle of a script's call, while the
' disconnect handler connects again and works in a channel-2 title of its
' own: nothing more of the interrupted call reaches the new connection, and
' what the call leaves behind (flags, counts, levels, the manager's list)
' is as if the handler had not run. Each step loses the connection of the
' moment: the server answers a zone query, then closes.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim tm, client, told, other, step, found
Dim a, c, d, f, g, h, j, k, m, n
told = 0
step = ""
' What else the handler does depends on the step (Wine's VBScript has no
' Execute for it).
Class Reconnect
  Public Default Sub Handle()
    told = told + 1
    client.connect
    If other Is Nothing Then Set other = tm.createTitleInChannel("Other", 2)
    other.set "x", "String", "handler " & told
    Select Case step
      Case "interest" : d.enableZoneNotification
      Case "release"
        Set found = tm.findTitleByZone("F")
        expect found Is Nothing, True, "a dying title handed out"
      Case "replace" : Set h = tm.createTitle("G")
      Case "end" : j.begin : j.set "j", "String", "handler's level"
      Case "channel" : Set n = tm.createTitleInChannel("N", 5)
    End Select
  End Sub
End Class

' The close comes after the answer; Wine's cscript has no WScript.Sleep.
Sub loseTheConnection()
  client.getZoneState "Q"
  Dim start : start = Timer
  Do While Timer - start < 0.4 : Loop
End Sub

Set tm = CreateObject("QVVm6.TitleManager")
Set client = tm.getClient
Set other = Nothing
Set client.onDisconnectListener = New Reconnect
client.connect

' A title destroyed with a level open: the flush meets the loss.
Set a = tm.createTitle("A")
a.set "a", "String", "1"
a.begin
a.set "a", "String", "in the level"
loseTheConnection
a.destroy
expect told, 1, "destroy: told once"

' A project set once the node exists: the effect's creation meets the
' loss, so it is made again by the next project.
Set c = tm.createTitle("C")
c.set "c", "String", "1"
loseTheConnection
c.setProject "P"
c.setProject "P"
expect told, 2, "project: told once"

' The zone's interest meets the loss; the handler asks for it again.
Set d = tm.createTitle("D")
d.set "d", "String", "1"
step = "interest"
loseTheConnection
d.enableZoneNotification
step = ""
d.destroy
expect told, 3, "interest: told once"

' A remote set whose features question meets the loss fails.
loseTheConnection
On Error Resume Next
client.roaSet "::o", "a", 1
expect Err.Description, "Communication error, Not connected", "remote set after the loss"
On Error Goto 0
expect told, 4, "remote set: told once"

' A title's last release: its node's deletion meets the loss, and the
' handler finds no title of the zone any more.
Set f = tm.createTitle("F")
f.set "f", "String", "1"
step = "release"
loseTheConnection
Set f = Nothing
step = ""
expect told, 5, "release: told once"

' A new title of a zone: the connect meets the loss, and the title the
' handler makes in that zone stays.
Set g = tm.createTitle("G")
g.set "g", "String", "1"
step = "replace"
loseTheConnection
Set g = tm.createTitle("G")
step = ""
h.set "h", "String", "still live"
expect told, 6, "replace: told once"

' A level's end meets the loss; the handler begins a level of the same
' title, which the script's next end sends.
Set j = tm.createTitle("J")
j.set "j", "String", "1"
j.begin
j.set "j", "String", "lost with the level"
step = "end"
loseTheConnection
j.end
step = ""
j.end
expect told, 7, "end: told once"

' A channel-4 title's first use meets the loss with its node's creation:
' its set goes nowhere, in no channel.
Set k = tm.createTitleInChannel("K", 4)
loseTheConnection
k.set "k", "String", "1"
expect told, 8, "channel: told once"

' The manager's project for every channel: the first send meets the loss,
' and the new connection gets the new project of every channel.
loseTheConnection
tm.setProject "Q2"
expect told, 9, "manager's project: told once"

' The first title of a channel: its project's send meets the loss, and the
' handler's title of the same channel sends it no second time.
step = "channel"
loseTheConnection
Set m = tm.createTitleInChannel("M", 5)
step = ""
expect told, 10, "first title of a channel: told once"

client.disconnect
If failures = 0 Then WScript.Echo "reconnect_in_call.vbs ok"
