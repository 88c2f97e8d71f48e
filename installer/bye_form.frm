Begin Form ByeForm
   Caption     = "ZYR Setup"
   BorderStyle = 3
   ControlBox  = False
   MaxButton   = False
   MinButton   = False
   Width       = 6975
   Height      = 4425
   Begin Image ProductPicture
      Left   = 300
      Top    = 300
      Width  = 720
      Height = 720
   End
   Begin Label Installed
      BackColor = &H8000000F&
      Caption = "Tolvera sucessfully installed."
      Left    = 1200
      Top     = 300
      Width   = 5400
      Height  = 225
   End
   Begin Label HowToStart
      BackColor = &H8000000F&
      Caption = "You can start the program by either double clicking the program's Icon, or double clicking the executable TOLVERA.EXE using the File Manager."
      Left    = 1200
      Top     = 660
      Width   = 5400
      Height  = 675
   End
   Begin Label UserGuide
      BackColor = &H8000000F&
      Caption = "Tolvera has the entire User Guide on-line, you should find time to read it at some point."
      Left    = 1200
      Top     = 1425
      Width   = 5400
      Height  = 450
   End
   Begin Image HelpPicture
      Left   = 300
      Top    = 2010
      Width  = 720
      Height = 720
   End
   Begin Label HelpHint
      BackColor = &H8000000F&
      Caption = "In the mean time you can click this        button found at the upper right corner of major windows, and position your mouse over buttons and screen objects.   Tolvera will provide you with a brief description of how that object works."
      Left    = 1200
      Top     = 2010
      Width   = 5400
      Height  = 900
   End
   Begin CommandButton ExitButton
      Caption = "Exit Setup"
      Default = True
      Left    = 5225
      Top     = 3360
      Width   = 1375
      Height  = 345
   End
   ' Last: the panel lies under the other controls.
   Begin SSPanel Panel
      Left        = 0
      Top         = 0
      Width       = 6975
      Height      = 4005
      BevelWidth  = 2
      BorderWidth = 3
      BevelInner  = 1
   End
End
