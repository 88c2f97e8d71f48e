' NotepadForm ("Tolvera Notepad"): a scratch pad whose text lives in "notepad.txt" in the
' program directory. The text box fills the window below the button panel.
Begin Form NotepadForm
   Caption     = "Tolvera Notepad"
   BorderStyle = 2
   MaxButton   = False
   Left        = 1695
   Top         = 3100
   Width       = 5265
   Height      = 2890
   Begin Zized3D ButtonPanel
      Left        = 0
      Top         = 0
      Width       = 5265
      Height      = 480
      ExteriorBevelEffect= 1
      ExteriorBevelWidth= 1
      InteriorBevelWidth= 0
      BevelInterval= 0
      Outline     = 0
      Begin Button3D CopyButton
         Caption     = "Copy"
         Left        = 90
         Top         = 75
         Width       = 900
         Height      = 330
         TopMargin   = 0
         FontBold    = False
         TabIndex    = 1
      End
      Begin Button3D PasteButton
         Caption     = "Paste"
         Left        = 1020
         Top         = 75
         Width       = 900
         Height      = 330
         TopMargin   = 0
         FontBold    = False
         TabIndex    = 2
      End
      Begin Button3D CutButton
         Caption     = "Cut"
         Left        = 1950
         Top         = 75
         Width       = 900
         Height      = 330
         TopMargin   = 0
         FontBold    = False
         TabIndex    = 3
      End
      Begin Button3D CloseButton
         Caption     = "Close"
         Left        = 4275
         Top         = 75
         Width       = 900
         Height      = 330
         TopMargin   = 0
         FontBold    = False
         TabIndex    = 4
      End
   End
   Begin TextBox BText
      Left        = 0
      Top         = 480
      Width       = 5265
      Height      = 2000
      MultiLine   = True
      ScrollBars  = 2
      FontBold    = False
      TabIndex    = 0
   End
End
